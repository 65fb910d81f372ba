#pragma once
#include <string>

namespace engine {

/// Where a build finds its files. Defined once per build by its platform family: engine/platform/native/ (scenes/,
/// data/ and assets/ beside the executable; in a build folder, scenes/ and assets/ link to the source tree) and
/// engine/platform/web/ (the packed /scenes, /data, /assets). Read from worker threads and before any engine
/// exists, so it is a piece of the build, not of a running engine.
struct DataPaths {
    std::string scenes;
    std::string assets;
    std::string assetSources;
};
DataPaths PlatformDataPaths();

/// Folder of the scene files: $FROSTING_SCENES, else the platform's.
std::string ScenesDir();
/// Folder of the built assets (packed textures, sounds, font): $FROSTING_ASSETS, else the platform's.
std::string AssetsDir();
/// Folder of the art and sound sources, for the scene checker: $FROSTING_ASSET_SOURCES, else the platform's.
std::string AssetSourcesDir();

} // namespace engine
