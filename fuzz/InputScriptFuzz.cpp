// The input-script reader: a script either reads into actions ordered by time, or is refused naming a line.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<engine::ScriptAction> actions;
    std::string error;
    if (engine::ParseInputScript(frosting_fuzz::Text(data, size), actions, error)) {
        for (size_t i = 0; i < actions.size(); ++i) {
            const auto& a = actions[i];
            if (!std::isfinite(a.time) || a.time < 0 || (i > 0 && a.time < actions[i - 1].time))
                std::abort();
            if (!std::isfinite(a.duration) || a.duration < 0)
                std::abort();
        }
    } else if (error.rfind("line ", 0) != 0) {
        std::abort(); // a refusal names the line
    }
    return 0;
}
