/*
 * Swings a hint to and fro without end, as a tween on its own object that starts at each enable.
 * The resting place is read at the first enable only and reused by later ones.
 */
#include "dollcake/HintBob.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

void HintBob::OnEnable() {
    using namespace engine;
    // each time it shows it starts from its own place
    if (!started_)
        rest_ = gameObject().LocalPosition();
    started_ = true;
    // The loops below never end by themselves, so the previous one must go before the object is
    // put back and moved again.
    Tweens::Kill(&gameObject());
    gameObject().SetLocalPosition(rest_);
    // A sideways value of any sign replaces the upward bob; zero leaves it.
    if (sideways != 0) {
        Tweens::LocalMoveX(&gameObject(), gameObject().LocalPosition().x + sideways, seconds)
            .Ease(Ease::Linear)
            .Loops(-1, LoopType::Yoyo);
        return;
    }
    Tweens::LocalMoveY(&gameObject(), gameObject().LocalPosition().y + height, seconds)
        .Ease(Ease::OutQuad)
        .Loops(-1, LoopType::Yoyo);
}

namespace {

engine::Registration<HintBob> hintBobRegistration([](auto& r) {
    r.Field("height", &HintBob::height).Field("seconds", &HintBob::seconds).Field("sideways", &HintBob::sideways);
});

} // namespace
