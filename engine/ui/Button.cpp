#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled())
        return;
    onClick.Invoke();
}

// Its scene-file name: fields and operations scenes may set and bind.
namespace {

Registration<Button> buttonRegistration([](auto& r) {
    r.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Op("Click", &Button::Click);
});

} // namespace

} // namespace engine
