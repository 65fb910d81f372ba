// The --ad-sim script reader: a script applies or is refused naming a line, and what it scripts then plays out
// for a few seconds of game time without a crash.
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/ads/AdSimScript.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr double kPlaySeconds = 3.0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frosting_fuzz::QuietLog();
    engine::Engine e;
    std::string error;
    if (engine::ApplyAdSimScript(e, frosting_fuzz::Text(data, size), error))
        e.RunFor(kPlaySeconds);
    else if (error.rfind("line ", 0) != 0)
        std::abort(); // a refusal names the line
    return 0;
}
