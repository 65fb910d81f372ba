#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// What sound sources need from the sound output. The audio layer implements it; null means silence.
///
/// A voice is one playing clip; its id stays unused once the voice ends or is stopped.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    /// Starts a clip by its sound name ("kitchen/pour"); returns the voice id, 0 when it cannot play.
    virtual uint32_t Play(const std::string& clip, bool loop, float volume) = 0;
    /// Stops a voice now (an unknown id is ignored).
    virtual void Stop(uint32_t voice) = 0;
    /// Holds or resumes a voice where it is.
    virtual void SetPaused(uint32_t voice, bool paused) = 0;
    /// Changes a voice's volume, 0 to 1.
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    /// True while the voice is sounding or held by a pause.
    virtual bool IsPlaying(uint32_t voice) const = 0;
};

} // namespace engine
