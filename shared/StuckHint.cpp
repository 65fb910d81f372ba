/*
 * Runs a small timer that shows a stage's hint again after a quiet spell. Waiting stores the
 * marker, the show callback and the optional measure, and Update polls them until Busy drops the
 * callbacks. ownShow_ separates a hint this watcher brought back, which times out, from the
 * stage's own, which stays until progress or the stage hides it.
 */
#include "shared/StuckHint.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
constexpr float kMoved = 0.002f; // a change of the measure this big is progress
constexpr const char* kObjectName = "StuckHint";
} // namespace

StuckHint& StuckHint::Scene() {
    World& world = Engine::Get().world;
    if (GameObject* obj = world.FindActive(kObjectName))
        if (auto* hint = obj->Get<StuckHint>())
            return *hint;
    return *world.Create(kObjectName)->Add<StuckHint>();
}

bool StuckHint::MarkerShown() const {
    const GameObject* m = marker_.Get();
    return m && m->ActiveInHierarchy();
}

void StuckHint::HideMarker() {
    if (GameObject* m = marker_.Get()) {
        Tweens::Kill(m);
        m->SetActive(false);
    }
    ownShow_ = false;
}

void StuckHint::Waiting(GameObject* marker, Show show, Measure progress) {
    // A marker the stage itself showed is left alone here; only one brought back by the watcher is
    // put away.
    if (ownShow_ && marker_.Get() != marker)
        HideMarker();
    marker_ = marker;
    show_ = std::move(show);
    progress_ = std::move(progress);
    last_ = progress_ ? progress_() : 0;
    quietSince_ = engine::Engine::Get().time.gameTime;
    waiting_ = true;
    ownShow_ = false;
    shownAgain_ = 0;
    if (show_)
        show_();
}

void StuckHint::Busy(bool hide) {
    if (hide && marker_)
        HideMarker();
    waiting_ = false;
    ownShow_ = false;
    show_ = nullptr;
    progress_ = nullptr;
}

void StuckHint::Moved() {
    quietSince_ = engine::Engine::Get().time.gameTime;
    if (ownShow_)
        HideMarker();
}

void StuckHint::Update() {
    if (!waiting_)
        return;
    const double now = engine::Engine::Get().time.gameTime;
    if (progress_) {
        float p = progress_();
        // last_ stays put on smaller changes, so slow rubbing adds up: from 0.500, a reading of
        // 0.5015 is ignored but 0.503 counts.
        if (std::fabs(p - last_) > kMoved) {
            last_ = p;
            // the child is at it: the hint steps aside (the stage's first one too) and the wait starts over
            if (MarkerShown())
                HideMarker();
            quietSince_ = now;
            return;
        }
    }
    if (MarkerShown()) {
        if (ownShow_ && now - shownAt_ >= kShowSeconds) {
            HideMarker();
            // The quiet time restarts at hiding: shown at 10.0, the hint goes at about 12.5 and
            // returns at about 15.5.
            quietSince_ = now;
        } else if (!ownShow_) {
            quietSince_ = now; // the stage's own hint is up: the child has it in sight
        }
        return;
    }
    if (now - quietSince_ < kAfterSeconds || !show_)
        return;
    show_();
    ownShow_ = true;
    shownAt_ = now;
    ++shownAgain_;
    Log::Info("Hint again");
}

namespace {
Registration<StuckHint> stuckHint([](auto&) {});
} // namespace
