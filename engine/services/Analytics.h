#pragma once
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Workers.h"

namespace engine {

/// What the analytics dependency check found; 0 is success.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableBadCertificate,
    UnavailableOther,
};
/// The status's name as the check spells it ("UnavailableMissing").
const char* DependencyStatusName(DependencyStatus status);

/// Game analytics: a dependency check that runs in the background, then events forwarded one by one.
///
/// Events raised before the check has succeeded, or after it failed, are dropped. The check's completion
/// arrives on a worker thread and only sets atomics there; the main thread writes the failure line (Pump,
/// once a frame) and every event line, so the log and the game clock are only ever touched from the main thread.
/// The developer's backend writes each forwarded event as the log line "analytics <name> <param>=<value>" and,
/// when a file is open, as one JSON object per line with the game time.
class Analytics {
public:
    Analytics() = default;
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    /// The check itself, run in the background (the default finds everything available).
    std::function<DependencyStatus()> dependencyCheck;
    /// Where the check runs (the engine's; none: at once).
    Workers* workers = nullptr;

    /// Starts the dependency check once per process run; later calls do nothing.
    void CheckAndFixDependenciesAsync();
    /// The check succeeded (never turns back to false).
    bool IsReady() const { return ready_.load(std::memory_order_acquire); }
    /// The check has reported, successfully or not.
    bool CheckDone() const { return done_.load(std::memory_order_acquire); }

    /// An event without parameters (dropped unless ready).
    void LogEvent(std::string_view name);
    /// An event with one text parameter (dropped unless ready).
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);

    /// Also writes forwarded events as JSON lines to this file (empty path closes it). False when it cannot.
    bool OpenFile(const std::string& path);
    /// False once an event could not be written to the file (a full disk): the run says so at its end.
    bool FileWritten() const { return !fileFailed_; }
    /// Game time stamped on the JSON lines (the engine's).
    void SetClock(const double* gameTime) { clock_ = gameTime; }
    /// Main thread, once a frame: writes the failure line of a finished check.
    void Pump();

private:
    void Forward(std::string_view name, std::string_view parameterName, std::string_view parameterValue,
                 bool withParameter);

    std::atomic<bool> ready_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> status_{0};
    bool started_ = false;
    bool reported_ = false;
    Workers::Ticket check_;
    std::FILE* file_ = nullptr;
    std::atomic<bool> fileFailed_{false};
    const double* clock_ = nullptr;
};

} // namespace engine
