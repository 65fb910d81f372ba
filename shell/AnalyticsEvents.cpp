/*
 * Passes events straight to the engine's analytics service and starts that service's dependency
 * check once, when the component is first enabled.
 */
#include "shell/AnalyticsEvents.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

void AnalyticsEvents::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
    engine::Engine::Get().analytics.LogEvent(name, parameterName, parameterValue);
}

void AnalyticsEvents::LogEvent(std::string_view name) {
    engine::Engine::Get().analytics.LogEvent(name);
}

// The ending is appended as given, so it brings its own underscore: cake 3 with "_start" gives
// "making_3_start".
std::string AnalyticsEvents::MakingEvent(int cake, std::string_view ending) {
    return "making_" + std::to_string(cake) + std::string(ending);
}

void AnalyticsEvents::OnEnable() {
    if (started_)
        return;
    started_ = true;
    engine::Engine::Get().analytics.CheckAndFixDependenciesAsync();
}

namespace {
engine::Registration<AnalyticsEvents> analyticsEvents([](auto&) {});
} // namespace
