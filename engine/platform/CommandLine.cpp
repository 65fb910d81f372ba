/*
 * Turns a list of argument strings into an AppOptions, or into one error message that can be shown
 * as it stands. ParseCommandLine walks the list once, and its small parsers accept a value only
 * when the whole string is valid and in range. It reads only the strings, so ReadPageArguments can
 * run it on one option and value at a time to test them alone. CheckOutputFiles is a separate step
 * that does look at the disk, and it needs options that have already been parsed. The limits at
 * file scope serve both the checks and the error messages.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

constexpr long kMostFastSteps = 240; ///< four seconds of game a drawn frame: beyond it a page stops answering

// One literal written by hand: the defaults and limits in it are not taken from AppOptions or the
// parser, so a change there has to be repeated here.
const char* UsageText() {
    // one line an option: a new option gets its line here
    return "usage: frosting [OPTION...]   play in a window (or, with --headless, without one)\n"
           "\n"
           "  --headless          no window: fixed 1/60 s steps as fast as the CPU allows\n"
           "  --seconds S         stop after S seconds of game time (headless runs: 10 unless given)\n"
           "  --size WxH          screen size in pixels (540x960 unless given)\n"
           "  --screenshot FILE   write the last frame as a PNG (headless runs draw it offscreen)\n"
           "  --script FILE       play an input script (the format is below)\n"
           "  --prefs FILE        preferences file (else ~/.local/share/frosting/prefs.json, or in $XDG_DATA_HOME)\n"
           "  --seed N            seed of every random draw, so a run can be played again the same\n"
           "  --ad-server URL     base address of the ad server (http or https)\n"
           "  --offline           the device reports no network\n"
           "  --log FILE          also write the log there, each line \"<game time> <message>\"\n"
           "  --analytics FILE    also write every forwarded analytics event there as a JSON line\n"
           "  --ad-sim FILE       script how the simulated ad networks answer (fill, no fill, errors, delays, expiry)\n"
           "  --scene NAME        open this scene of the build list first\n"
           "  --level N           start the doll cake on level N, from 0 (with --scene, to play or shoot one level)\n"
           "  --fast N            browser (page address ?fast=N): N fixed 1/60 s steps a drawn frame, full-screen ads\n"
           "                      closing by themselves as headless, so a test plays minutes in seconds\n"
           "  --check-scenes      check every scene and prefab file, print each problem, exit non-zero if any\n"
           "  --help, -h          this text\n"
           "\n"
           "Input script: one action a line, \"at T ACTION\" with T in game seconds; # starts a comment.\n"
           "  ACTION: tap X Y | tap @Path/To/Object | down X Y | move X Y | up | drag X1 Y1 to X2 Y2 over D |\n"
           "          drag @Object to X Y over D | key NAME | focus lost | focus gained | network off |\n"
           "          network on | screenshot FILE      (X, Y in world units; D in seconds)\n"
           "  In full: docs/INPUT-SCRIPTS.md.\n"
           "\n"
           "In the browser the page's address gives the options: ?seed=N&seconds=S&level=N&scene=NAME&fast=N and\n"
           "script=NAME.script / ad-sim=NAME.adsim, plain names of files in the site's scripts/ folder; anything\n"
           "else in the address is left out (the page's log says why).\n"
           "\n"
           "The game reads scenes/, data/ and assets/ beside its executable; FROSTING_SCENES, FROSTING_ASSETS and\n"
           "FROSTING_ASSET_SOURCES name other folders.\n";
}

constexpr double kMostSeconds = 7 * 24 * 3600.0;  ///< a week of game time: past that, a typing slip
// Two sides at this limit multiply to 268435456, which fits even a 32-bit long, so the pixel count
// taken after parsing cannot overflow.
constexpr long kMostSide = 16384;                 ///< pixels on a side
constexpr long kMostPicturePixels = 4096L * 4096; ///< a screenshot bigger than this takes minutes to draw and write

// Writes `out` even when it returns false, so callers use the number only after success.
static bool ParseSeconds(const std::string& s, double& out) {
    char* end = nullptr;
    // On an empty string strtod leaves `end` at the terminator, just as after a full match, hence
    // the separate test for empty. In "10s" it stops at the 's', and the string is refused.
    out = std::strtod(s.c_str(), &end);
    // strtod takes "inf", "nan" and 1e999 (as infinity): a run of no frames, or of every frame there is
    return !s.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0 && out <= kMostSeconds;
}

/// Digits only (no sign, no space), and the value fits.
template <class T> static bool ParseWhole(std::string_view s, T& out) {
    // from_chars would take a leading minus for a signed type, so the first character has to be a
    // digit: "-5" ends here.
    if (s.empty() || s[0] < '0' || s[0] > '9')
        return false;
    // Works on a range with no terminator, which lets --size pass slices of its value. "12a" stops
    // early and fails the end test; a number too big for T sets `ec`.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Returns nullopt in two cases that the caller tells apart by `error`: empty after --help, filled
// after a mistake. The first mistake ends the parse. When an option is repeated, the last value
// stays.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop does not read it as an option. `a` is a reference
        // to the option's own string and still names it in messages afterwards. The next argument
        // is taken whatever it looks like, even with leading dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // a file option given an empty name would read as not given at all
        auto file = [&](std::string& out) {
            if (!value(out))
                return false;
            if (out.empty())
                error = a + " takes a file name, not an empty one";
            return !out.empty();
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
            if (!ParseSeconds(v, d)) {
                // The cast prints 604800 rather than 604800.000000.
                error = "--seconds takes a number of seconds from 0 to " + std::to_string(long(kMostSeconds)) +
                        ", not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = d;
        } else if (a == "--size") {
            if (!value(v))
                return std::nullopt;
            long w = 0, h = 0;
            // Splits at the first 'x': "800x600x2" leaves "600x2" for the height, which is not all
            // digits and fails. Both sides are range-checked before they are narrowed to int.
            const size_t x = v.find('x');
            if (x == std::string::npos || !ParseWhole(std::string_view(v).substr(0, x), w) ||
                !ParseWhole(std::string_view(v).substr(x + 1), h) || w <= 0 || h <= 0 || w > kMostSide ||
                h > kMostSide) {
                error = "--size takes WxH, each from 1 to " + std::to_string(kMostSide) + " pixels, not '" + v + "'";
                return std::nullopt;
            }
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            unsigned long long n = 0;
            if (!ParseWhole(v, n)) {
                error = "--seed takes a whole number from 0 to " + std::to_string(~0ULL) + ", not '" + v + "'";
                return std::nullopt;
            }
            // The field is optional, so a given seed of 0 still differs from no seed.
            o.seed = n;
        } else if (a == "--screenshot") {
            if (!file(o.screenshot))
                return std::nullopt;
        } else if (a == "--ad-sim") {
            if (!file(o.adSim))
                return std::nullopt;
        } else if (a == "--script") {
            if (!file(o.script))
                return std::nullopt;
        } else if (a == "--analytics") {
            if (!file(o.analytics))
                return std::nullopt;
        } else if (a == "--prefs") {
            if (!file(o.prefs))
                return std::nullopt;
        } else if (a == "--ad-server") {
            if (!value(o.adServer))
                return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
            // An empty name in AppOptions means that no scene was asked for.
            if (o.scene.empty()) {
                error = "--scene takes the name of a scene of the build list, not an empty name";
                return std::nullopt;
            }
        } else if (a == "--level") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            // An overflowing number comes back as LONG_MAX and fails the upper limit, so errno
            // needs no look. An empty value would read as 0, hence the test for it.
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 0 || n > 1000) {
                error = "--level takes a level number from 0, not '" + v + "'";
                return std::nullopt;
            }
            o.level = int(n);
        } else if (a == "--fast") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // Zero is refused because in AppOptions it means that fast stepping is off.
            if (v.empty() || *end != '\0' || n < 1 || n > kMostFastSteps) {
                error =
                    "--fast takes a number of steps from 1 to " + std::to_string(kMostFastSteps) + ", not '" + v + "'";
                return std::nullopt;
            }
            o.fastSteps = int(n);
        } else if (a == "--log") {
            if (!file(o.log))
                return std::nullopt;
        } else if (a == "--help" || a == "-h") {
            error = "";
            return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // a picture is drawn at the screen's size
    if (!o.screenshot.empty() && long(o.width) * o.height > kMostPicturePixels) {
        // Checked after the loop because --size may follow --screenshot. 5000x4000 passes the side
        // limit, but its 20000000 pixels exceed 16777216; without a screenshot that size is
        // accepted.
        error = "--screenshot draws at most " + std::to_string(kMostPicturePixels) + " pixels; --size " +
                std::to_string(o.width) + "x" + std::to_string(o.height) + " has " +
                std::to_string(long(o.width) * o.height);
        return std::nullopt;
    }
    return o;
}

// Creates nothing and does not test write permission; a file that already exists passes.
bool CheckOutputFiles(const AppOptions& options, std::string& error) {
    if (options.screenshot.empty())
        return true;
    namespace fs = std::filesystem;
    // With an error code is_directory returns false instead of throwing, so a folder that cannot
    // be examined is reported as not there.
    std::error_code ec;
    const fs::path file(options.screenshot);
    if (fs::is_directory(file, ec)) {
        error = "--screenshot " + options.screenshot + " is a folder; it takes the name of a PNG file to write";
        return false;
    }
    // A bare name such as "shot.png" has an empty parent path, which is no directory, so the
    // current folder stands in for it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = "--screenshot " + options.screenshot + ": there is no folder " + folder.string() + " to write it in";
        return false;
    }
    return true;
}

} // namespace engine
