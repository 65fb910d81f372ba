/*
 * Plays named sounds through an audio device and keeps its own record of which voices are running.
 * A name resolves to a clip held in memory, either decoded ahead on workers or decoded on the spot
 * at first use, and the clip gets a device buffer only when it is first played. Voices point
 * straight at their clips, so a clip's voices must be released before its buffer goes, and
 * everything must stop before the device changes. Whether a voice has ended is worked out from
 * clip length and elapsed time in Advance, not asked of the device.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/audio/SoundDecode.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

Audio::Audio() = default;

Audio::~Audio() {
    // The decode jobs capture this object and write into its queue, so they are cancelled before
    // anything is torn down.
    if (workers)
        for (auto& job : decodeJobs_)
            workers->Cancel(job);
    StopAll();
    if (device_)
        for (auto& [name, clip] : clips_)
            if (clip && clip->buffer)
                device_->DestroyBuffer(clip->buffer);
}

void Audio::Open(AudioOutput output) {
    Open(output == AudioOutput::OpenAl ? OpenSpeakers() : nullptr);
}

// Clips outlive a change of device because they keep their samples. Voices and buffers belong to
// the old device and must be given back while it is still held. A null device becomes the silent
// one, so device_ is set after this returns.
void Audio::Open(std::unique_ptr<AudioDevice> device) {
    StopAll();
    if (device_)
        for (auto& [name, clip] : clips_)
            if (clip && clip->buffer) {
                device_->DestroyBuffer(clip->buffer);
                // Zero makes the next Play upload the samples again to the new device.
                clip->buffer = 0;
            }
    device_ = device ? std::move(device) : MakeSilentDevice();
}

// Play calls this, so finding, preloading or measuring a clip opens no device.
void Audio::EnsureOpen() {
    if (!device_)
        Open(soundDevice ? soundDevice() : nullptr);
}

namespace {
// The files a sound name may be read from, in the order they are tried.
std::array<std::string, 4> SoundFiles(const std::string& name) {
    const std::string dir = AssetsDir();
    return {dir + "/sounds/" + name + ".wav", dir + "/sounds/" + name + ".ogg", dir + "/" + name + ".wav",
            dir + "/" + name + ".ogg"};
}
} // namespace

bool Audio::Coming(const std::string& name) const {
    if (!stillComing)
        return false;
    auto files = SoundFiles(name);
    return std::any_of(files.begin(), files.end(), [this](const std::string& path) { return stillComing(path); });
}

// Runs on workers as well as on the caller's thread, so it returns the clip and leaves the clip
// table alone. The first candidate that decodes wins; one of zero length from decodedElsewhere
// falls through to the file itself.
std::unique_ptr<Audio::Clip> Audio::DecodeClip(const std::string& name, bool logMissing) const {
    auto clip = std::make_unique<Clip>();
    for (const auto& path : SoundFiles(name)) {
        if (decodedElsewhere && decodedElsewhere(path, clip->pcm) && clip->pcm.Duration() > 0) {
            clip->length = clip->pcm.Duration();
            return clip;
        }
        std::string error;
        if (LoadSoundFile(path, clip->pcm, &error)) {
            clip->length = clip->pcm.Duration();
            return clip;
        }
        // Several candidates are expected to be absent for any name, so a file that cannot be
        // opened is passed over without a warning.
        if (logMissing && error != "cannot open the file")
            Log::Warning("Sound " + path + ": " + error);
    }
    return nullptr;
}

// Finished background work is adopted before decoding here, which saves decoding the same file
// twice. If a job for the name is still running, this decodes anyway and the job's later result is
// dropped.
Audio::Clip* Audio::FindClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second.get();
    AdoptDecoded();
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second.get();
    if (Coming(name))
        return nullptr; // silent until its file is in; looked for again then
    auto clip = DecodeClip(name, true);
    if (!clip) {
        Log::Warning("No sound named " + name);
        // The null entry remembers the miss, so later calls neither search the disk nor warn
        // again.
        clips_[name] = nullptr;
        return nullptr;
    }
    Clip* raw = clip.get();
    clips_[name] = std::move(clip);
    return raw;
}

void Audio::DecodeAhead() {
    // sounds/<name>.wav is "<name>", music/<name>.wav is "music/<name>"
    std::vector<std::string> names;
    const std::filesystem::path dir = AssetsDir();
    for (const char* folder : {"sounds", "music"}) {
        std::error_code ec;
        const std::filesystem::path root = dir / folder;
        for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            auto ext = it->path().extension();
            if (!it->is_regular_file(ec) || (ext != ".wav" && ext != ".ogg"))
                continue;
            // Names must lead back to the same file through SoundFiles: sounds/ui/click.ogg
            // becomes "ui/click", while music/theme.ogg becomes "music/theme", found under the
            // assets folder directly.
            std::filesystem::path rel = it->path().lexically_relative(std::string(folder) == "sounds" ? root : dir);
            rel.replace_extension();
            names.push_back(rel.generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    // A sound present as both .wav and .ogg gives the same name twice.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::erase_if(names, [this](const std::string& n) { return clips_.count(n) > 0 || decodingAhead_.count(n) > 0; });
    if (!workers)
        return;
    std::erase_if(decodeJobs_, [](const Workers::Ticket& job) { return Workers::Done(job); });
    for (auto& name : names) { // a job a clip: where work is pumped with the frames, a clip a frame
        // Must come before the job below, which moves the name away. The entry stays, so a second
        // call does not queue the name again.
        decodingAhead_.insert(name);
        decodeJobs_.push_back(workers->Post([this, name = std::move(name)] {
            auto clip = DecodeClip(name, false);
            if (!clip)
                return;
            std::lock_guard lock(decodedMutex_);
            decoded_.emplace_back(name, std::move(clip));
        }));
    }
}

void Audio::AdoptDecoded() {
    // If a worker holds the lock, the clips wait for a later call instead of stalling this one.
    std::unique_lock lock(decodedMutex_, std::try_to_lock);
    if (!lock.owns_lock() || decoded_.empty())
        return;
    for (auto& [name, clip] : decoded_)
        clips_.try_emplace(name, std::move(clip)); // one loaded meanwhile (or added by hand) stays
    decoded_.clear();
}

void Audio::AddClip(const std::string& name, PcmData pcm) {
    auto it = clips_.find(name);
    if (it != clips_.end() && it->second) {
        // voices of the old clip end with it
        for (size_t i = voices_.size(); i-- > 0;)
            if (voices_[i].clip == it->second.get()) {
                Release(voices_[i]);
                voices_.erase(voices_.begin() + long(i));
            }
        if (device_ && it->second->buffer)
            device_->DestroyBuffer(it->second->buffer);
    }
    auto clip = std::make_unique<Clip>();
    clip->pcm = std::move(pcm);
    clip->length = clip->pcm.Duration();
    clips_[name] = std::move(clip);
}

bool Audio::Preload(const std::string& name) {
    return FindClip(name) != nullptr;
}

double Audio::ClipLength(const std::string& name) {
    const Clip* c = FindClip(name);
    return c ? c->length : 0.0;
}

// Returns 0 when nothing can play, so the id counter skips 0 when it wraps. A voice is recorded
// even if the device gave no buffer, and it still runs out on time.
uint32_t Audio::Play(const std::string& name, bool loop, float volume) {
    EnsureOpen();
    Clip* clip = FindClip(name);
    if (!clip || clip->length <= 0)
        return 0;
    if (!clip->buffer)
        clip->buffer = device_->CreateBuffer(clip->pcm);
    if (++lastVoice_ == 0)
        ++lastVoice_;
    const uint32_t dv = clip->buffer ? device_->StartVoice(clip->buffer, loop, std::max(0.0f, volume)) : 0;
    voices_.push_back({lastVoice_, clip, loop, false, 0.0, dv});
    if (suspended_) { // started while the app is away: held from its first sample
        SetPaused(lastVoice_, true);
        voices_.back().heldBySuspend = true;
    }
    return lastVoice_;
}

Audio::Voice* Audio::FindVoice(uint32_t id) {
    for (auto& v : voices_)
        if (v.id == id)
            return &v;
    return nullptr;
}

const Audio::Voice* Audio::FindVoice(uint32_t id) const {
    for (const auto& v : voices_)
        if (v.id == id)
            return &v;
    return nullptr;
}

void Audio::Release(Voice& v) {
    if (v.deviceVoice && device_)
        device_->StopVoice(v.deviceVoice);
    v.deviceVoice = 0;
}

void Audio::Stop(uint32_t id) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == id) {
            Release(voices_[i]);
            voices_.erase(voices_.begin() + long(i));
            return;
        }
}

void Audio::StopAll() {
    for (auto& v : voices_)
        Release(v);
    voices_.clear();
}

void Audio::SetPaused(uint32_t id, bool paused) {
    Voice* v = FindVoice(id);
    if (!v || v->paused == paused)
        return;
    v->paused = paused;
    if (v->deviceVoice)
        device_->PauseVoice(v->deviceVoice, paused);
}

void Audio::SetVolume(uint32_t id, float volume) {
    Voice* v = FindVoice(id);
    if (v && v->deviceVoice)
        device_->SetVoiceGain(v->deviceVoice, std::max(0.0f, volume));
}

bool Audio::IsPlaying(uint32_t id) const {
    return FindVoice(id) != nullptr;
}

bool Audio::IsPaused(uint32_t id) const {
    const Voice* v = FindVoice(id);
    return v && v->paused;
}

// Paused voices do not age. A looping voice wraps: at 0.9 s of a 1.0 s clip, a step of 0.3 s
// leaves it at 0.2 s. The division is sound because Play refuses clips without length.
void Audio::Advance(double seconds) {
    for (size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        if (v.paused)
            continue;
        v.position += seconds;
        if (v.loop) {
            v.position = std::fmod(v.position, v.clip->length);
        } else if (v.position >= v.clip->length) {
            Release(v);
            voices_.erase(voices_.begin() + long(i));
        }
    }
}

void Audio::Suspend(bool suspend) {
    suspendedByCaller_ = suspend;
    ApplySuspension();
}

void Audio::SuspendForLostFocus(bool lost) {
    suspendedByFocus_ = lost;
    ApplySuspension();
}

// Either cause suspends, and both must clear before sound returns: if focus is lost during
// Suspend(true), then Suspend(false) alone resumes nothing.
void Audio::ApplySuspension() {
    bool suspend = suspendedByCaller_ || suspendedByFocus_;
    if (suspended_ == suspend)
        return;
    suspended_ = suspend;
    for (auto& v : voices_) {
        if (suspend && !v.paused) {
            SetPaused(v.id, true);
            // Marks voices paused here, so that one already paused by its owner stays paused on
            // resume.
            v.heldBySuspend = true;
        } else if (!suspend && v.heldBySuspend) {
            v.heldBySuspend = false;
            SetPaused(v.id, false);
        }
    }
}

void Audio::Update() {
    AdoptDecoded();
    // Only the engine's own instance follows frame time, unscaled; any other moves when its owner
    // calls Advance.
    const Engine* e = Engine::TryGet();
    if (e && &e->audio == this)
        Advance(double(e->time.unscaledDelta));
}

} // namespace engine
