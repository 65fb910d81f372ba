#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routine/Coro.h"

namespace engine {

/// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until };

/// A timed step sequence: a coroutine that co_awaits Wait(s), WaitReal(s), NextFrame() or WaitUntil(pred).
/// Created suspended; started with Component::StartRoutine or RoutineScheduler::Start, which own its frame.
class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double seconds = 0; ///< the wait asked for, from the moment the routine suspended
        double until = 0;
        uint64_t frame = 0;
        std::function<bool()> predicate;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using HandleType = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_)
            h_.destroy();
    }
    /// Hands the frame over to the scheduler.
    HandleType Release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    HandleType h_{};
};

/// Awaiters. Each suspends the routine; the scheduler resumes it on the first frame the condition holds.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};
struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::HandleType h);
    void await_resume() const noexcept {}
};

/// Waits d seconds of game time (time scale applies); resumes on the first frame at or after it.
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::GameTime, seconds};
}
/// Waits d seconds of real time (unaffected by the time scale).
inline WaitAwaiter WaitReal(double seconds) {
    return {WaitKind::RealTime, seconds};
}
/// Resumes on the next frame.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
/// Resumes on the first frame the predicate holds (checked once a frame).
inline UntilAwaiter WaitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

/// Owns and resumes every running routine, in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine to its first wait now; it belongs to owner (object or component slot).
    /// Returns an id for Stop (0 when it already finished).
    uint64_t Start(Routine routine, SlotId ownerObject, SlotId ownerComponent = {});
    /// Destroys one routine (deferred to the end of the pass when called while routines resume).
    void Stop(uint64_t id);
    /// Destroys every routine owned by this object (when it is freed).
    void StopOwnedBy(SlotId ownerObject);
    /// Destroys every routine started by this component (when it is freed).
    void StopOwnedByComponent(SlotId ownerComponent);
    /// Destroys every routine.
    void StopAll();
    /// Resumes every routine whose wait is over. gameTime/realTime/frame are this frame's.
    void Resume(double gameTime, double realTime, uint64_t frame);
    /// Routines still running.
    size_t Count() const { return entries_.size(); }

    /// Clock read by the awaiters when a routine suspends (the engine's time).
    void SetClock(const double* gameTime, const double* realTime, const uint64_t* frame) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        frame_ = frame;
    }
    /// Game or real time now, for a wait of that kind.
    double Now(WaitKind k) const;
    /// Frames begun so far.
    uint64_t Frame() const { return frame_ ? *frame_ : 0; }

private:
    struct Entry {
        Routine::HandleType handle;
        SlotId object;
        SlotId component;
        uint64_t id;
    };
    bool OwnerAlive(const Entry& e) const;
    /// Dates a routine's wait by this scheduler's clock, just after it suspended.
    void Arm(Routine::promise_type& p) const;
    std::vector<Entry> entries_;
    std::vector<Entry> scratch_;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
    const double* gameTime_ = nullptr;
    const double* realTime_ = nullptr;
    const uint64_t* frame_ = nullptr;
};

} // namespace engine
