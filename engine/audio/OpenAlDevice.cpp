/*
 * Plays PCM through the default OpenAL output. Samples become an OpenAL buffer and a voice is an
 * OpenAL source playing one, so the ids handed out are OpenAL's own names. Sources are created on
 * demand up to 32, kept in sources_ and reused once StopVoice marks them free. Open has to succeed
 * before the other calls, which work on the context it makes current.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Enough for music, a few looping props and a burst of taps; a sound past this simply stays silent.
constexpr size_t kMaxSources = 32;

class OpenAlDevice final : public AudioDevice {
public:
    // A failure part-way leaves what was already opened in the members, and the destructor
    // releases it.
    bool Open() {
        device_ = alcOpenDevice(nullptr);
        if (!device_)
            return false;
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_))
            return false;
        return true;
    }

    ~OpenAlDevice() override {
        if (context_) {
            // Sources belong to the context, so they are deleted while it is still current. The
            // context is then released before it is destroyed, and the device closes last.
            for (auto& s : sources_) {
                alSourceStop(s.id);
                alDeleteSources(1, &s.id);
            }
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_)
            alcCloseDevice(device_);
    }

    uint32_t CreateBuffer(const PcmData& pcm) override {
        ALuint buffer = 0;
        // OpenAL holds an error until it is read, so an old one is cleared here; otherwise it
        // would look like a failure of alGenBuffers.
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        // The size is in bytes: 1000 stereo frames are 2000 samples, so 4000 bytes.
        alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        return buffer;
    }

    void DestroyBuffer(uint32_t buffer) override {
        // a source still holding the buffer must let go first
        for (auto& s : sources_) {
            ALint current = 0;
            alGetSourcei(s.id, AL_BUFFER, &current);
            if (ALuint(current) == buffer) {
                // OpenAL refuses a buffer change on a playing source, hence the stop first. busy
                // stays set, so the voice id remains reserved until StopVoice.
                alSourceStop(s.id);
                alSourcei(s.id, AL_BUFFER, 0);
            }
        }
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }

    uint32_t StartVoice(uint32_t buffer, bool loop, float gain) override {
        ALuint source = FreeSource();
        if (!source)
            return 0;
        // A reused source keeps its last loop flag and gain, so both are set again before it
        // plays.
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, gain);
        alSourcePlay(source);
        return source;
    }

    void StopVoice(uint32_t voice) override {
        for (auto& s : sources_) {
            if (s.id != voice)
                continue;
            alSourceStop(s.id);
            alSourcei(s.id, AL_BUFFER, 0);
            s.busy = false;
        }
    }

    void PauseVoice(uint32_t voice, bool paused) override {
        ALint state = 0;
        // The state tests keep a resume from restarting the sound: alSourcePlay on a source that
        // has ended or is already playing begins again from the start.
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING)
            alSourcePause(voice);
        if (!paused && state == AL_PAUSED)
            alSourcePlay(voice);
    }

    void SetVoiceGain(uint32_t voice, float gain) override { alSourcef(voice, AL_GAIN, gain); }
    bool Audible() const override { return true; }

private:
    // A source stays reserved until Audio stops its voice, so an id Audio still holds is never reused.
    ALuint FreeSource() {
        for (auto& s : sources_) {
            if (!s.busy) {
                s.busy = true;
                return s.id;
            }
        }
        if (sources_.size() >= kMaxSources)
            return 0;
        ALuint id = 0;
        alGetError();
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR)
            return 0;
        sources_.push_back({id, true});
        return id;
    }

    struct Source {
        ALuint id;
        bool busy;
    };
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<Source> sources_;
};

} // namespace

std::unique_ptr<AudioDevice> MakeOpenAlDevice() {
    auto device = std::make_unique<OpenAlDevice>();
    if (!device->Open())
        return nullptr;
    return device;
}

} // namespace engine

namespace engine {

std::unique_ptr<AudioDevice> OpenSpeakers() {
    auto device = MakeOpenAlDevice();
    if (!device)
        Log::Warning("No sound device opened; playing silently");
    return device;
}

} // namespace engine
