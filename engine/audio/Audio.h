#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/platform/Workers.h"

namespace engine {

/// Which output Audio opens.
enum class AudioOutput { Silent, OpenAl };

/// Sound output: decoded clips by sound name, playing voices, and the global listener pause.
///
/// Clips are found under the built data folder: "tap" is sounds/tap.wav (or .ogg), "music/menu" is
/// music/menu.wav. The output opens on first use: the platform's (`soundDevice`, OpenAL on desktop and in the
/// browser), silent where it has none (headless runs, tests) or when no sound device opens. Voices run on their own
/// clock of real frame time, so a silent run reports the same playing states as an audible one.
class Audio : public SoundBackend {
public:
    /// Nothing opens until the first sound or Open.
    Audio();
    /// Stops every voice and closes the output.
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Holds every sound source that does not ignore it (sources follow it each frame).
    bool listenerPaused = false;
    /// The playback interface sound sources use (this object).
    SoundBackend* backend = this;

    /// The platform's sound output, opened on the first sound (null: silence); the engine sets it.
    std::function<std::unique_ptr<AudioDevice>()> soundDevice;
    /// Opens the given output now, replacing any open one (voices stop, clips are uploaded again on use).
    void Open(AudioOutput output);
    /// Opens this device now (null: the silent one), replacing any open one.
    void Open(std::unique_ptr<AudioDevice> device);
    /// True once an output is open; which one is reported by Audible.
    bool IsOpen() const { return device_ != nullptr; }
    /// True when sound really comes out.
    bool Audible() const { return device_ && device_->Audible(); }

    /// Advances every voice by this frame's real time and retires the ones that ended. Called each frame.
    void Update();
    /// Advances voices by `seconds` (Update uses the engine's real frame time).
    void Advance(double seconds);

    /// Registers a clip from samples under a sound name (tests, generated sounds); replaces one of that name.
    void AddClip(const std::string& name, PcmData pcm);
    /// Loads a clip now; false (logged once) when no file of that name decodes.
    bool Preload(const std::string& name);
    /// Decodes every sound and music file of the data folder ahead of need, in the background (`workers`; none:
    /// nothing ahead), so no scene waits for a decode when it opens or first plays a sound.
    void DecodeAhead();
    /// Where DecodeAhead's work goes (the engine's).
    Workers* workers = nullptr;
    /// True while the file at this path is still on its way (the browser's later parts; null: every file is there):
    /// a sound whose file is coming is looked for again when asked next, and DecodeAhead, called again once more
    /// files arrived, decodes the new ones.
    std::function<bool(const std::string& path)> stillComing;
    /// Sounds the platform decoded itself (the browser page, off the main thread, as their files arrived): asked
    /// for a file's samples before it is decoded here (null: none). Called on the thread that decodes.
    std::function<bool(const std::string& path, PcmData& pcm)> decodedElsewhere;
    /// Length of a clip in seconds (0 when it cannot be loaded).
    double ClipLength(const std::string& name);

    /// Plays a clip once, on its own; returns its voice id (0 when the clip is missing).
    uint32_t PlayOneShot(const std::string& clip, float volume = 1.0f) { return Play(clip, false, volume); }
    /// Stops every voice.
    void StopAll();
    /// Holds every voice where it is (true) and lets the held ones go on again (false): the app is suspended.
    void Suspend(bool suspend);
    /// Holds every voice, the music too, while the app is out of focus (a hidden tab, a minimised window); the
    /// sound goes on where it was when the focus returns and nothing else holds it.
    void SuspendForLostFocus(bool lost);
    /// True while the voices are held (a full-screen ad, the lost focus).
    bool Suspended() const { return suspended_; }
    /// Number of voices playing or held.
    size_t VoiceCount() const { return voices_.size(); }
    /// True while the voice is held by a pause.
    bool IsPaused(uint32_t voice) const;

    /// Starts a clip by sound name; returns the voice id, 0 when the clip is missing.
    uint32_t Play(const std::string& clip, bool loop, float volume) override;
    /// Stops a voice now (an unknown id is ignored).
    void Stop(uint32_t voice) override;
    /// Holds or resumes a voice where it is.
    void SetPaused(uint32_t voice, bool paused) override;
    /// Changes a voice's volume, 0 to 1.
    void SetVolume(uint32_t voice, float volume) override;
    /// True while the voice is sounding or held by a pause.
    bool IsPlaying(uint32_t voice) const override;

private:
    struct Clip {
        PcmData pcm;
        double length = 0;
        uint32_t buffer = 0; // device buffer, 0 until uploaded
    };
    struct Voice {
        uint32_t id;
        Clip* clip;
        bool loop;
        bool paused;
        double position;
        uint32_t deviceVoice;
        bool heldBySuspend = false; ///< paused by Suspend, resumed by it
    };

    void EnsureOpen();
    Clip* FindClip(const std::string& name);
    /// Takes the clips the decoder finished into the table.
    void AdoptDecoded();
    std::unique_ptr<Clip> DecodeClip(const std::string& name, bool logMissing) const;
    /// The file a sound name would be read from is still on its way.
    bool Coming(const std::string& name) const;
    Voice* FindVoice(uint32_t id);
    const Voice* FindVoice(uint32_t id) const;
    void Release(Voice& v);

    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_; // null: looked for and missing
    std::vector<Workers::Ticket> decodeJobs_;                      ///< DecodeAhead's, a clip each
    std::unordered_set<std::string> decodingAhead_;                ///< the names DecodeAhead has posted
    std::mutex decodedMutex_;
    std::vector<std::pair<std::string, std::unique_ptr<Clip>>> decoded_; ///< finished by the decode jobs
    std::vector<Voice> voices_;
    uint32_t lastVoice_ = 0;
    /// Holds or lets go every voice as the two reasons say.
    void ApplySuspension();
    bool suspended_ = false;
    bool suspendedByCaller_ = false;
    bool suspendedByFocus_ = false;
};

} // namespace engine
