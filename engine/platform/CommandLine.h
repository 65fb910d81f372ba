#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<double> seconds; ///< stop after this much game time
    int width = 540, height = 960; ///< screen size in pixels
    std::string screenshot;        ///< write the last frame as a PNG
    std::string script;            ///< input script
    std::string adSim;             ///< how the simulated ad networks answer (engine/ads/AdSimScript.h)
    std::string prefs;             ///< preferences file
    std::optional<uint64_t> seed;  ///< seed of every random draw
    std::string adServer;          ///< base address of the ad server
    bool offline = false;          ///< the device reports no network
    std::string log;               ///< log file
    std::string analytics;         ///< analytics events as JSON lines
    bool checkScenes = false;      ///< check every scene and prefab, then exit
    bool web = false;              ///< running in the browser
    std::string scene;             ///< open this scene first instead of the build list's first (development)
    int level = -1;                ///< the doll-cake level the game starts on, 0-based; -1: the usual 0 (development)
    int fastSteps = 0;             ///< browser: this many fixed steps per drawn frame instead of real time (0: off)
};

/// Parses argv; on an error returns nullopt and fills `error`.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
/// The files a run writes only at its end can be written there (--screenshot: not a folder, in a folder that
/// exists), so a long run never fails at its last step; false with `error` naming the option.
bool CheckOutputFiles(const AppOptions& options, std::string& error);
/// The usage text.
const char* UsageText();

} // namespace engine
