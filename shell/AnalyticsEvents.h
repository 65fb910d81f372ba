#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

/// Starts the analytics dependency check when its object first becomes active (it sits on the splash, so the
/// kitchen's first start event already finds analytics ready) and forwards the game's events.
class AnalyticsEvents : public engine::ComponentT<AnalyticsEvents> {
public:
    static constexpr const char* kTypeName = "AnalyticsEvents";

    /// An event with one text parameter; dropped until the check has succeeded.
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
    /// An event without parameters; dropped until the check has succeeded.
    static void LogEvent(std::string_view name);

    /// "making_<n>_start" / "making_<n>_end" for cake number n, sent with a parameter of the same name.
    static std::string MakingEvent(int cake, std::string_view ending);

    void OnEnable() override;

private:
    bool started_ = false;
};
