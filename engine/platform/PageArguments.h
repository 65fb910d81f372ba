#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The command line a browser page asks for, read from its address's query string ("?seed=7&script=Demo.script").
///
/// A page address can come from anyone (a shared link, a tracking tag a site adds), so only a few harmless options
/// are taken, each value checked; everything else is left out with a line in `ignored` and the game plays on.
/// Files named here ("script", "ad-sim") are plain names the page fetched from its own scripts/ folder into
/// `kPageFilesDir`: no folder, no path.
struct PageArguments {
    std::vector<std::string> args;    ///< for ParseCommandLine
    std::vector<std::string> ignored; ///< one reason a parameter left out
};

/// Where the page puts the files a query names (the folder of the page's virtual file system).
inline constexpr std::string_view kPageFilesDir = "/scripts/";

/// Reads a query string, with or without its leading '?'.
PageArguments ReadPageArguments(std::string_view query);

/// A file name the page may fetch for `ext` (".script", ".adsim"): letters, digits, '_' and '-', then `ext`.
bool IsPageFileName(std::string_view name, std::string_view ext);

} // namespace engine
