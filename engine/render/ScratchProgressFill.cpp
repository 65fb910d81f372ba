#include "engine/render/ScratchProgressFill.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace engine {

void ScratchProgressFill::Update() {
    ScratchCard* c = card.Get();
    auto* image = gameObject().Get<Image>();
    if (!c || !image)
        return;
    // An erasing card is done when nothing covers it any more, a painting one when it is all covered.
    float covered = c->Progress();
    float done = RunsDown(c->mode) ? 1.0f - covered : covered;
    float now = image->FillAmount();
    if (speed <= 0) {
        image->SetFillAmount(done);
        return;
    }
    // A steady climb rather than a jump: the bar visibly fills while the child rubs.
    float step = speed * engine().time.deltaTime;
    image->SetFillAmount(now < done ? std::min(done, now + step) : std::max(done, now - step));
}

namespace {
Registration<ScratchProgressFill> scratchProgressFill([](auto& r) {
    r.Field("card", &ScratchProgressFill::card).Field("speed", &ScratchProgressFill::speed);
});
} // namespace

} // namespace engine
