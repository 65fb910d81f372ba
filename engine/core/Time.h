#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

/// Frame timing. Game time is scaled by timeScale (0 freezes game-time waits and tweens); real time is not.
struct Time {
    double gameTime = 0;     ///< seconds of game time since start
    double realTime = 0;     ///< seconds of real time since start
    float deltaTime = 0;     ///< game seconds of this frame
    float unscaledDelta = 0; ///< real seconds of this frame
    float timeScale = 1;     ///< 1 normal speed, 0 frozen
    uint64_t frameCount = 0; ///< frames begun so far
    /// gameTime again, for readers on other threads (the log stamps a worker's line with it): written with it.
    std::atomic<double> sharedGameTime{0};

    void Advance(float realDelta) {
        unscaledDelta = realDelta;
        deltaTime = realDelta * timeScale;
        realTime += realDelta;
        gameTime += double(deltaTime);
        sharedGameTime.store(gameTime, std::memory_order_relaxed);
        ++frameCount;
    }
    /// A frame in which the game is suspended (a full-screen ad is up): real time goes on, game time does not.
    void AdvanceSuspended(float realDelta) {
        unscaledDelta = realDelta;
        deltaTime = 0;
        realTime += realDelta;
        ++frameCount;
    }
};

/// Seconds of one headless step.
constexpr float kFixedStep = 1.0f / 60.0f;

} // namespace engine
