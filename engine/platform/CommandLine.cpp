#include "engine/platform/CommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const char* UsageText() {
    return "usage: frosting [--headless] [--seconds S] [--size WxH] [--screenshot FILE] [--script FILE]\n"
           "                [--prefs FILE] [--seed N] [--ad-server URL] [--offline] [--log FILE] [--check-scenes]\n"
           "                [--scene NAME] [--analytics FILE]\n";
}

static bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && out >= 0;
}

std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--check-scenes") {
            o.checkScenes = true;
        } else if (a == "--seconds") {
            double d;
            if (!value(v))
                return std::nullopt;
            if (!ParseDouble(v, d)) {
                error = "--seconds takes a number of seconds, not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = d;
        } else if (a == "--size") {
            if (!value(v))
                return std::nullopt;
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w <= 0 || h <= 0 ||
                w > 16384 || h > 16384) {
                error = "--size takes WxH, not '" + v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || v[0] == '-') {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script))
                return std::nullopt;
        } else if (a == "--analytics") {
            if (!value(o.analytics))
                return std::nullopt;
        } else if (a == "--prefs") {
            if (!value(o.prefs))
                return std::nullopt;
        } else if (a == "--ad-server") {
            if (!value(o.adServer))
                return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.log))
                return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            error = "";
            return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace engine
