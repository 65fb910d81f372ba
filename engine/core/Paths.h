#pragma once
#include <string>

namespace engine {

/// Folder of the scene files ("scenes/"): $FROSTING_SCENES, else the source tree's scenes/ (web: /scenes).
std::string ScenesDir();
/// Folder of the built assets (packed textures, sounds, font): $FROSTING_ASSETS, else the build's data/
/// (web: /data).
std::string AssetsDir();
/// Folder of the art and sound sources (assets/ of the source tree), for the scene checker.
std::string AssetSourcesDir();

} // namespace engine
