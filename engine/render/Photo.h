#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A picture of the world alone: sprites, particles and rubbed cards, drawn offscreen at its own size and framing
/// whatever the window's, with no interface control and no ad in it.
struct PhotoShot {
    int width = 1080;
    int height = 1920;
    Vec2 center{};                  ///< world point at the picture's middle
    float orthographicSize = 12.6f; ///< half the picture's height in world units
};

/// Cake photos: the backend that draws lends `draw`; the platform bundle says where a finished picture goes.
class Photos {
public:
    /// Draws the shot: RGBA rows, top first; empty when nothing can draw here.
    std::function<std::vector<uint8_t>(const PhotoShot&)> draw;
    /// Keeps a finished PNG under a file name: where it went (a path, or the download's name), empty when it could
    /// not be kept. Null: photos are kept nowhere.
    std::function<std::string(const std::string& name, const std::string& png)> keep;
    /// Keeping a photo hands it out of the game (the browser's download): the grown-up's gate comes first.
    bool keepingLeavesTheGame = false;
};

} // namespace engine
