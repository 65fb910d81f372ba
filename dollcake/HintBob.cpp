#include "dollcake/HintBob.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

void HintBob::OnEnable() {
    if (started_)
        return;
    started_ = true;
    using namespace engine;
    Tweens::LocalMoveY(&gameObject(), gameObject().LocalPosition().y + height, seconds)
        .Ease(Ease::OutQuad)
        .Loops(-1, LoopType::Yoyo);
}

// Its scene-file name: fields and operations scenes may set and bind.
namespace {

engine::Registration<HintBob> hintBobRegistration([](auto& r) {
    r.Field("height", &HintBob::height).Field("seconds", &HintBob::seconds);
});

} // namespace
