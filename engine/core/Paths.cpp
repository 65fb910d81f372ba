/*
 * Chooses each data folder from an environment variable, read afresh on every call; a variable
 * that is unset or empty gives way to the platform's path.
 */
#include "engine/core/Paths.h"

#include <cstdlib>

namespace engine {

static std::string FromEnv(const char* name, std::string fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

std::string ScenesDir() {
    return FromEnv("FROSTING_SCENES", PlatformDataPaths().scenes);
}
std::string AssetsDir() {
    return FromEnv("FROSTING_ASSETS", PlatformDataPaths().assets);
}
std::string AssetSourcesDir() {
    return FromEnv("FROSTING_ASSET_SOURCES", PlatformDataPaths().assetSources);
}

} // namespace engine
