#pragma once

namespace engine {

class Engine;

/// Pointer and keys (placeholder until the input layer lands).
class Input {
public:
    /// Takes this frame's events from the backend's queue.
    void BeginFrame(Engine& engine) { (void)engine; }
    /// Sends press, drag and release to touch areas and interface controls.
    void Dispatch(Engine& engine) { (void)engine; }
};

} // namespace engine
