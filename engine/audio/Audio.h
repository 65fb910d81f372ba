#pragma once

namespace engine {

/// Sound output and the listener pause (placeholder until the sound layer lands).
class Audio {
public:
    bool listenerPaused = false;
    void Update() {}
};

} // namespace engine
