#pragma once
#include <string>

namespace engine {

/// A picture named in a scene: a path under assets/art/ without ".svg" (e.g. "splash/doll").
struct SpriteRef {
    std::string name;
    /// Slot the renderer may fill with its texture id on first use (-1: not looked up yet).
    mutable int cacheId = -1;

    bool Empty() const { return name.empty(); }
    bool operator==(const SpriteRef& o) const { return name == o.name; }
};

/// A sound named in a scene: a path under assets/sounds/ without extension (e.g. "ui/click").
struct SoundRef {
    std::string name;
    /// Slot the audio layer may fill with its buffer id on first use (-1: not looked up yet).
    mutable int cacheId = -1;

    bool Empty() const { return name.empty(); }
    bool operator==(const SoundRef& o) const { return name == o.name; }
};

} // namespace engine
