/*
 * Watches a scratch card and, once its coverage passes the limit for its direction, completes the
 * card and tells the stage to go on. Awake subscribes to the card on the first child; each
 * notification then reaches EraseProgressCheck, which asks the stage whether it is waiting on this
 * object and which limit applies. CheckDirection compares that same stage answer with the card's
 * mode and returns a text for a mismatch, or an empty string when the setup fits.
 */
#include "shared/ProgressChecker.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

using namespace engine;

namespace {
ScratchCard* FirstChildCard(const GameObject& obj) {
    return obj.ChildCount() > 0 ? obj.Child(0)->Get<ScratchCard>() : nullptr;
}
RubbedStage* StageOn(GameObject* obj) {
    if (!obj)
        return nullptr;
    for (const auto& c : obj->Components())
        if (auto* s = dynamic_cast<RubbedStage*>(c.get()))
            return s;
    return nullptr;
}
} // namespace

void ProgressChecker::Awake() {
    eraseProgress = FirstChildCard(gameObject());
    if (ScratchCard* card = eraseProgress.Get()) {
        Handle<ProgressChecker> self = this;
        // The callback holds a handle, not a raw pointer, so a notification that arrives after
        // this component is gone finds null and does nothing.
        listener_ = card->progressChanged.Add([self](float p) {
            if (ProgressChecker* c = self.Get())
                c->EraseProgressCheck(p);
        });
    } else {
        Log::Warning("ProgressChecker on '" + gameObject().Path() + "' finds no scratch card on its first child");
    }
}

void ProgressChecker::OnDestroy() {
    if (ScratchCard* card = eraseProgress.Get())
        card->progressChanged.Remove(listener_);
}

RubbedStage* ProgressChecker::Stage() const {
    if (RubbedStage* s = StageOn(cakeManager.Get()))
        return s;
    return StageOn(scene6GameManager.Get());
}

void ProgressChecker::EraseProgressCheck(float progress) {
    if (progressCheck)
        return;
    RubbedStage* stage = Stage();
    ScratchCard* card = eraseProgress.Get();
    // a surface the stage is not waiting on never moves it on
    if (!stage || !card || stage->CurrentSurface() != &gameObject())
        return;
    float p = progress * 100.0f;
    bool paints = stage->PaintsOn(gameObject()).value_or(false);
    // Both limits are strict: progress 0.95 becomes 95 and fills a painted surface, 0.05 becomes 5
    // and clears a rubbed one, and 0.5 returns here either way.
    if (paints ? !(p > kFillAbovePercent) : !(p < kClearBelowPercent))
        return;
    Log::Info(std::to_string(p));
    // the flag goes first: the fill or clear below notifies again
    progressCheck = true;
    if (paints)
        card->Fill();
    else
        card->Clear();
    stage->SurfaceDone();
}

std::string ProgressChecker::CheckDirection() const {
    const ScratchCard* card = FirstChildCard(gameObject());
    if (!card)
        return "no scratch card on its first child";
    RubbedStage* stage = Stage();
    if (!stage)
        return cakeManager.Get() ? "cakeManager holds no stage of rubbed surfaces" : "neither stage is set";
    std::optional<bool> paints = stage->PaintsOn(gameObject());
    if (!paints)
        return "its stage does not list this surface";
    // Equality is the mismatch: a painted surface needs a card that runs up, a rubbed one a card
    // that runs down.
    if (*paints == RunsDown(card->mode))
        return *paints ? "its stage finishes it above 90 % but its card runs down as it is rubbed (mode Paint wanted)"
                       : "its stage finishes it below 10 % but its card runs up as it is rubbed (mode Erase or Reveal "
                         "wanted)";
    return {};
}

namespace {
Registration<ProgressChecker> progressChecker([](auto& r) {
    r.Field("cakeManager", &ProgressChecker::cakeManager)
        .Field("scene6GameManager", &ProgressChecker::scene6GameManager)
        .Check([](const ProgressChecker& c) { return c.CheckDirection(); });
});
} // namespace
