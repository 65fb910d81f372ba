#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/AssetRefs.h"

namespace engine {

class SoundBackend;

/// Plays one clip on its object: loop, play, stop, and the global listener pause it may ignore.
///
/// Sound goes out through the engine's sound backend; with none (plain headless tests) a source keeps its
/// state alone: a looping clip plays until stopped, a one-shot clip ends at the next frame.
class SoundSource : public ComponentT<SoundSource> {
public:
    static constexpr const char* kTypeName = "SoundSource";

    SoundRef clip;            ///< the sound it plays
    bool loop = false;        ///< starts again at the end until stopped
    bool playOnAwake = false; ///< plays when the object first becomes active
    float volume = 1.0f;      ///< 0 to 1
    /// Keeps sounding while the listener is paused (the music uses it).
    bool ignoreListenerPause = false;

    /// Starts the clip from the beginning (restarts it when already playing).
    void Play();
    /// Stops the clip now.
    void Stop();
    /// True from Play until the clip ends or Stop; a source held by the listener pause still counts.
    bool IsPlaying() const;
    /// Plays a clip once beside the current one, at this source's volume times `volumeScale`.
    void PlayOneShot(const SoundRef& oneShot, float volumeScale = 1.0f);

    /// Where the sound goes; the audio layer sets it (null: silent).
    SoundBackend* backend() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    SoundSource() = default;
    /// A copy takes the settings, not the playing voice.
    SoundSource(const SoundSource& o);

private:
    /// Follows the listener pause; called each frame.
    void ApplyPause();
    uint32_t voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    uint64_t startFrame_ = 0;
};

} // namespace engine
