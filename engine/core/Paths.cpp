#include "engine/core/Paths.h"

#include <cstdlib>

namespace engine {

[[maybe_unused]] static std::string FromEnv(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : std::string(fallback);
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
std::string ScenesDir() {
    return FromEnv("FROSTING_SCENES", FROSTING_SOURCE_DIR "/scenes");
}
std::string AssetsDir() {
    return FromEnv("FROSTING_ASSETS", FROSTING_DATA_DIR);
}
std::string AssetSourcesDir() {
    return FromEnv("FROSTING_ASSET_SOURCES", FROSTING_SOURCE_DIR "/assets");
}
#endif

} // namespace engine
