/*
 * Turns a scratch card's progress reports into a single completion. Awake subscribes to the card,
 * and each report reaches EraseProgressCheck. With a manager it waits for its surface's turn and
 * ends in SurfaceDone; without one it ends in onRubbedAway.
 */
#include "dollcake/ProgressChecker.h"

#include <string>

#include "dollcake/CakeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ScratchSurface.h"

using namespace engine;

namespace {
ScratchCard* CardOf(const GameObject& obj) {
    GameObject* first = obj.Child(0);
    return first ? first->Get<ScratchCard>() : nullptr;
}
} // namespace

void ProgressChecker::Awake() {
    ScratchCard* card = CardOf(gameObject());
    if (!card) {
        Log::Warning(gameObject().Path() + " has no scratch card on its first child to watch");
        return;
    }
    card_ = card;
    // The listener keeps a handle and tests it, so a report that comes after the checker is gone
    // does nothing.
    listener_ = card->progressChanged.Add([self = Handle<ProgressChecker>(this)](float p) {
        if (self)
            self->EraseProgressCheck(p);
    });
}

void ProgressChecker::OnDestroy() {
    // The handle is empty when Awake found no card or the card went first.
    if (auto* card = static_cast<ScratchCard*>(card_.Get()))
        card->progressChanged.Remove(listener_);
}

void ProgressChecker::EraseProgressCheck(float progress) {
    if (progressCheck)
        return;
    float p = progress * 100.0f;
    ScratchCard* card = CardOf(gameObject());
    if (CakeManager* m = cakeManager.Get()) {
        // only the surface being worked can finish; the others wait their turn unfired
        if (m->CurrentObject() != &gameObject())
            return;
        ScratchObjectsData* entry = m->CurrentEntry();
        bool print = entry && entry->scratchObjectsType == ScratchObjectsType::Overlay;
        // Progress 0.93 gives 93, which finishes a print but not a wrapping; 0.07 does the
        // reverse. Exactly 90 or 10 finishes neither. Without an entry the surface counts as one
        // to rub away.
        if (print ? !(p > kFilledAbove) : !(p < kClearedBelow))
            return;
        Log::Info(std::to_string(p));
        // the flag goes up first, so the fill's or clear's own report cannot fire it again
        progressCheck = true;
        if (card)
            print ? card->Fill() : card->Clear();
        m->SurfaceDone(&gameObject());
        return;
    }
    if (!(p < kClearedBelow))
        return;
    Log::Info(std::to_string(p));
    progressCheck = true;
    if (card)
        card->Clear();
    if (onRubbedAway)
        onRubbedAway();
}
