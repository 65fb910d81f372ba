#include "engine/routine/Routine.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // a routine that throws ends there; the game carries on
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
}

double RoutineScheduler::Now(WaitKind k) const {
    if (k == WaitKind::RealTime)
        return realTime_ ? *realTime_ : 0.0;
    return gameTime_ ? *gameTime_ : 0.0;
}

// An awaiter only says what it waits for; the scheduler that resumed the routine reads its own clock once the
// routine has suspended (Arm), so a wait needs no scheduler of its own to find.
void WaitAwaiter::await_suspend(Routine::HandleType h) const {
    auto& p = h.promise();
    p.kind = kind;
    p.predicate = nullptr;
    p.seconds = seconds;
}

void UntilAwaiter::await_suspend(Routine::HandleType h) {
    auto& p = h.promise();
    p.kind = WaitKind::Until;
    p.predicate = std::move(predicate);
    p.seconds = 0;
}

void RoutineScheduler::Arm(Routine::promise_type& p) const {
    p.until = Now(p.kind) + p.seconds;
    p.frame = Frame();
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

bool RoutineScheduler::OwnerAlive(const Entry& e) const {
    if (e.object) {
        GameObject* o = ResolveObject(e.object);
        if (!o || o->IsDestroyed())
            return false;
    }
    if (e.component) {
        Component* c = ResolveComponent(e.component);
        if (!c || c->IsDestroyed())
            return false;
    }
    return true;
}

uint64_t RoutineScheduler::Start(Routine routine, SlotId ownerObject, SlotId ownerComponent) {
    auto h = routine.Release();
    if (!h)
        return 0;
    h.resume();
    if (h.done()) {
        h.destroy();
        return 0;
    }
    Arm(h.promise());
    uint64_t id = nextId_++;
    entries_.push_back({h, ownerObject, ownerComponent, id});
    return id;
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id && e.handle) {
            if (resuming_) {
                // destroyed after the resume loop: the routine may be the one running now
                e.object = {0, 0xffffffffu};
            } else {
                e.handle.destroy();
                e.handle = {};
            }
        }
    if (!resuming_)
        std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void RoutineScheduler::StopOwnedBy(SlotId ownerObject) {
    if (resuming_)
        return; // picked up by the liveness check of the next resume
    bool any = false;
    for (auto& e : entries_)
        if (e.object == ownerObject && e.handle) {
            e.handle.destroy();
            e.handle = {};
            any = true;
        }
    if (any)
        std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void RoutineScheduler::StopOwnedByComponent(SlotId ownerComponent) {
    if (resuming_)
        return; // picked up by the liveness check at the end of the resume pass
    bool any = false;
    for (auto& e : entries_)
        if (e.component == ownerComponent && e.handle) {
            e.handle.destroy();
            e.handle = {};
            any = true;
        }
    if (any)
        std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_)
        if (e.handle)
            e.handle.destroy();
    entries_.clear();
}

void RoutineScheduler::Resume(double gameTime, double realTime, uint64_t frame) {
    resuming_ = true;
    const double eps = 1e-6;
    size_t n = entries_.size(); // routines started during this pass wait for the next frame
    bool removed = false;
    for (size_t i = 0; i < n; ++i) {
        Entry e = entries_[i];
        if (!e.handle)
            continue;
        if (!OwnerAlive(e)) {
            entries_[i].handle.destroy();
            entries_[i].handle = {};
            removed = true;
            continue;
        }
        auto& p = e.handle.promise();
        if (frame <= p.frame)
            continue;
        bool ready = false;
        switch (p.kind) {
        case WaitKind::GameTime:
            ready = gameTime + eps >= p.until;
            break;
        case WaitKind::RealTime:
            ready = realTime + eps >= p.until;
            break;
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::Until:
            ready = !p.predicate || p.predicate();
            break;
        case WaitKind::None:
            ready = true;
            break;
        }
        if (!ready)
            continue;
        e.handle.resume();
        if (e.handle.done()) {
            e.handle.destroy();
            entries_[i].handle = {};
            removed = true;
        } else {
            Arm(e.handle.promise());
        }
    }
    resuming_ = false;
    // routines stopped while the pass ran carry a dead owner mark
    for (auto& en : entries_)
        if (en.handle && !OwnerAlive(en)) {
            en.handle.destroy();
            en.handle = {};
            removed = true;
        }
    if (removed)
        std::erase_if(entries_, [](const Entry& en) { return !en.handle; });
}

} // namespace engine
