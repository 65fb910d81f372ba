#include "engine/ui/Button.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// below this share of its size a control has not appeared yet
constexpr float kShownScale = 0.05f;
} // namespace

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled())
        return;
    onClick.Invoke();
}

bool Button::Hidden() const {
    const GameObject& obj = gameObject();
    if (const Image* img = obj.Get<Image>(); img && !img->enabled())
        return true;
    Vec3 s = obj.LossyScale();
    return std::fabs(s.x) < kShownScale || std::fabs(s.y) < kShownScale;
}

void Button::Shown() {
    shownAt_ = engine().time.realTime;
    shownFrame_ = engine().time.frameCount;
}

void Button::OnEnable() {
    Shown();
    hidden_ = Hidden();
}

void Button::Update() {
    // noticed once a frame: a picture switched on or a grow from nothing starts the wait again
    bool hidden = Hidden();
    if (hidden_ && !hidden)
        Shown();
    hidden_ = hidden;
}

namespace {

Registration<Button> buttonRegistration([](auto& r) {
    r.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Op("Click", &Button::Click);
});

} // namespace

} // namespace engine
