/*
 * Runs one dependency check, then forwards events to the log and, when open, to a file. The check
 * passes its result through atomics: the task fills them, Pump reports a failure once, and Forward
 * drops events until ready_ is set. Both LogEvent overloads end in Forward.
 */
#include "engine/services/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableBadCertificate:
        return "UnavailableBadCertificate";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The posted task captures this, so it is cancelled before the members it writes to are destroyed.
Analytics::~Analytics() {
    if (workers)
        workers->Cancel(check_);
    OpenFile("");
}

void Analytics::CheckAndFixDependenciesAsync() {
    if (started_)
        return;
    started_ = true;
    // Copied into the task, so replacing dependencyCheck later does not affect a check already
    // started.
    auto check = dependencyCheck ? dependencyCheck : [] { return DependencyStatus::Available; };
    // the completion runs in the background: it only sets the flags
    auto run = [this, check] {
        DependencyStatus s = check();
        status_.store(int(s), std::memory_order_relaxed);
        if (s == DependencyStatus::Available)
            ready_.store(true, std::memory_order_release);
        // Stored last with release order: a thread that reads done_ as true with acquire also sees
        // the final status_ and ready_, which is why status_ itself can be relaxed.
        done_.store(true, std::memory_order_release);
    };
    if (workers)
        check_ = workers->Post(run);
    else
        run(); // nothing in the background: done now
}

void Analytics::Pump() {
    if (reported_ || !done_.load(std::memory_order_acquire))
        return;
    reported_ = true;
    auto s = DependencyStatus(status_.load(std::memory_order_relaxed));
    if (s != DependencyStatus::Available)
        Log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(s));
}

void Analytics::LogEvent(std::string_view name) {
    Forward(name, {}, {}, false);
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
    Forward(name, parameterName, parameterValue, true);
}

// For example, event "level_end" with "stars" and "3" at game time 12.5 logs "analytics level_end
// stars=3" and writes {"event":"level_end","params":{"stars":"3"},"time":12.5}.
void Analytics::Forward(std::string_view name, std::string_view parameterName, std::string_view parameterValue,
                        bool withParameter) {
    if (!IsReady())
        return;
    std::string line = "analytics ";
    line += name;
    if (withParameter) {
        line += ' ';
        line += parameterName;
        line += '=';
        line += parameterValue;
    }
    Log::Info(line);
    if (!file_)
        return;
    nlohmann::json j;
    j["time"] = clock_ ? *clock_ : 0.0;
    j["event"] = std::string(name);
    // Set up front so that an event without a parameter still has "params" as {}.
    j["params"] = nlohmann::json::object();
    if (withParameter)
        j["params"][std::string(parameterName)] = std::string(parameterValue);
    std::string text = j.dump() + "\n";
    // Flushing after each event hands the line to the system at once and lets a write error show
    // here. The flag then stays set until OpenFile is called again.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        fileFailed_ = true;
}

// Closes the current file first, so at most one is open. Mode "w" empties an existing file, even
// when the same path is reopened. If opening fails, file_ stays null and events go to the log
// only.
bool Analytics::OpenFile(const std::string& path) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    fileFailed_ = false;
    if (path.empty())
        return true;
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

} // namespace engine
