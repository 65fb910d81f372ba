/*
 * Watches the progress of a scratch card, completes the surface once it is nearly done and tells
 * the owning stage to move on. Awake subscribes to the card on the first child, and each
 * notification reaches EraseProgressCheck, which asks the stage whether this surface is the
 * current one and which way it is finished. CakeManager is reached through an adapter, other
 * stages directly as a RubbedStage. CheckDirection uses the same stage lookup as a scene check, to
 * catch a card whose mode runs the wrong way.
 */
#include "kitchen/ProgressChecker.h"

#include <sstream>

#include "dollcake/CakeManager.h"
#include "dollcake/ScratchObjectsData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/Scene6GameManager.h"

using namespace engine;

namespace {
ScratchCard* FirstChildCard(const GameObject& obj) {
    return obj.ChildCount() > 0 ? obj.Child(0)->Get<ScratchCard>() : nullptr;
}
// The doll scene's decoration manager as a stage of rubbed surfaces: its current step's surface is the one it
// waits on, and a print (an overlay group) is painted on while every other group is rubbed.
class DollStage final : public RubbedStage {
public:
    explicit DollStage(CakeManager* m) : m_(m) {}
    const GameObject* CurrentSurface() const override { return m_->CurrentObject(); }
    std::optional<bool> PaintsOn(const GameObject& surface) const override {
        // An unlisted surface falls through to an empty result, which EraseProgressCheck treats as
        // rubbed and CheckDirection reports.
        for (const auto& group : m_->scratchObjectsData)
            if (const ScratchObjectsData* g = group.Get())
                for (const auto& o : g->scratchObjects)
                    if (o.Get() == &surface)
                        return g->scratchObjectsType == ScratchObjectsType::Overlay;
        return std::nullopt;
    }
    // Left empty because CakeManager's own SurfaceDone takes the surface as an argument, which
    // this interface does not carry; EraseProgressCheck calls that one directly.
    void SurfaceDone() override {}
    CakeManager* manager() const { return m_; }

private:
    CakeManager* m_;
};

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
        // The callback holds a handle rather than the bare pointer, so a notification after the
        // checker is gone does nothing.
        Handle<ProgressChecker> self = this;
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
    return scene6GameManager.Get();
}

void ProgressChecker::EraseProgressCheck(float progress) {
    if (progressCheck)
        return;
    CakeManager* doll = cakeManager ? cakeManager->Get<CakeManager>() : nullptr;
    // The adapter lives on the stack for this one call, so the stage pointer below must not be
    // stored.
    DollStage dollStage(doll);
    RubbedStage* stage = doll ? &dollStage : Stage();
    ScratchCard* card = eraseProgress.Get();
    // a surface the stage is not waiting on never moves it on
    if (!stage || !card || stage->CurrentSurface() != &gameObject())
        return;
    float p = progress * 100.0f;
    bool paints = stage->PaintsOn(gameObject()).value_or(false);
    // A painted surface at 0.92 gives 92 and passes, and a rubbed one at 0.08 gives 8 and passes;
    // exactly 90 or 10 does not. The negated comparisons also make a NaN return here.
    if (paints ? !(p > kFillAbovePercent) : !(p < kClearBelowPercent))
        return;
    Log::Info(std::to_string(p));
    // the flag goes first: the fill or clear below notifies again
    progressCheck = true;
    if (paints)
        card->Fill();
    else
        card->Clear();
    if (doll)
        doll->SurfaceDone(&gameObject());
    else
        stage->SurfaceDone();
}

std::string ProgressChecker::CheckDirection() const {
    // The card is looked up afresh because eraseProgress is filled in Awake, which a scene check
    // cannot count on.
    const ScratchCard* card = FirstChildCard(gameObject());
    if (!card)
        return "no scratch card on its first child";
    CakeManager* doll = cakeManager ? cakeManager->Get<CakeManager>() : nullptr;
    DollStage dollStage(doll);
    RubbedStage* stage = doll ? &dollStage : StageOn(cakeManager.Get());
    if (!stage)
        stage = scene6GameManager.Get();
    if (!stage)
        return cakeManager.Get() ? "cakeManager holds no stage of rubbed surfaces" : "neither stage is set";
    std::optional<bool> paints = stage->PaintsOn(gameObject());
    if (!paints)
        return "its stage does not list this surface";
    // Equal values are the mismatch: a surface to be painted (true) on a card that runs down
    // (true) moves away from the 90 % it has to pass.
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
