#pragma once
// Shared pieces of the fuzz targets: a quiet log and the input as text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace frosting_fuzz {

/// Drops every log line: readers report bad input in the log, and printing thousands a second slows the run.
inline void QuietLog() {
    static bool done = false;
    if (!done) {
        engine::Log::SetSink([](engine::LogLevel, double, std::string_view) {});
        done = true;
    }
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace frosting_fuzz
