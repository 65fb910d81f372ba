#pragma once
#include <string>

namespace engine {

/// Folder of the scene files: $FROSTING_SCENES, else scenes/ beside the executable (in a build folder, a link to
/// the source tree's scenes/; web: /scenes).
std::string ScenesDir();
/// Folder of the built assets (packed textures, sounds, font): $FROSTING_ASSETS, else data/ beside the executable
/// (web: /data).
std::string AssetsDir();
/// Folder of the art and sound sources, for the scene checker: $FROSTING_ASSET_SOURCES, else assets/ beside the
/// executable (in a build folder, a link to the source tree's assets/).
std::string AssetSourcesDir();

} // namespace engine
