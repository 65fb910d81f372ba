#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled())
        return;
    onClick.Invoke();
}

} // namespace engine
