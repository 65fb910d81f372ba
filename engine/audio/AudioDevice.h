#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/WavFile.h"

namespace engine {

/// Where sound goes: the OpenAL output or a silent stand-in. Ids are the device's own; 0 means none.
///
/// The device only makes noise. Whether a voice is still playing is decided by Audio's own clock, so the
/// silent device and the real one report the same states.
class AudioDevice {
public:
    /// Closes the output.
    virtual ~AudioDevice() = default;
    /// Uploads samples; returns a buffer id (0 when the device cannot hold it).
    virtual uint32_t CreateBuffer(const PcmData& pcm) = 0;
    /// Frees a buffer, first taking it from any voice that holds it.
    virtual void DestroyBuffer(uint32_t buffer) = 0;
    /// Starts a buffer from its beginning; returns a voice id (0 when no voice is free).
    virtual uint32_t StartVoice(uint32_t buffer, bool loop, float gain) = 0;
    /// Stops a voice and frees it for the next StartVoice.
    virtual void StopVoice(uint32_t voice) = 0;
    /// Holds or resumes a voice where it is.
    virtual void PauseVoice(uint32_t voice, bool paused) = 0;
    /// Changes a voice's volume, 0 to 1.
    virtual void SetVoiceGain(uint32_t voice, float gain) = 0;
    /// True for the real output (tests and logs tell the two apart).
    virtual bool Audible() const = 0;
};

/// A device that accepts everything and plays nothing (headless runs, machines without sound).
std::unique_ptr<AudioDevice> MakeSilentDevice();
/// The default OpenAL output; null when no device opens.
std::unique_ptr<AudioDevice> MakeOpenAlDevice();
/// The OpenAL output for a platform that has speakers; null (silence) and a warning when no device opens.
std::unique_ptr<AudioDevice> OpenSpeakers();

} // namespace engine
