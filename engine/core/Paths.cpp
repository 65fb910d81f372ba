#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

[[maybe_unused]] static std::string FromEnv(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

#ifdef __EMSCRIPTEN__
std::string ScenesDir() {
    return "/scenes";
}
std::string AssetsDir() {
    return "/data";
}
std::string AssetSourcesDir() {
    return "/assets";
}
#else
/// The folder of the running executable: the game ships its scenes/ and data/ beside it (a build folder has them
/// too), so no path of the machine that built it is needed.
static std::string Beside(const char* name) {
    // the executable does not move while it runs: its folder is looked up once
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : exe.parent_path();
    }();
    if (folder.empty())
        return name; // relative to the working folder
    return (folder / name).string();
}
std::string ScenesDir() {
    return FromEnv("FROSTING_SCENES", Beside("scenes"));
}
std::string AssetsDir() {
    return FromEnv("FROSTING_ASSETS", Beside("data"));
}
std::string AssetSourcesDir() {
    return FromEnv("FROSTING_ASSET_SOURCES", Beside("assets"));
}
#endif

} // namespace engine
