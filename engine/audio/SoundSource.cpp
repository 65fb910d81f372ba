/*
 * Keeps a voice id, a playing flag and a paused flag in step with the engine's sound backend. Play
 * obtains a voice, Update passes on the listener pause and clears the state once the voice has
 * ended, and Stop gives the voice up early. Without a backend the voice id stays 0, and IsPlaying
 * answers from the loop flag and the start frame instead.
 */
#include "engine/audio/SoundSource.h"

#include "engine/Engine.h"
#include "engine/audio/SoundBackend.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// The voice id stays 0 in the copy, so stopping the copy cannot end the original's voice.
SoundSource::SoundSource(const SoundSource& o)
    : ComponentT<SoundSource>(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume(o.volume),
      ignoreListenerPause(o.ignoreListenerPause) {}

SoundBackend* SoundSource::backend() const {
    Engine* e = Engine::TryGet();
    return e ? e->audio.backend : nullptr;
}

void SoundSource::Awake() {
    if (playOnAwake)
        Play();
}

void SoundSource::Play() {
    Stop();
    if (clip.Empty())
        return;
    playing_ = true;
    paused_ = false;
    Engine* e = Engine::TryGet();
    startFrame_ = e ? e->time.frameCount : 0;
    if (SoundBackend* b = backend()) {
        voice_ = b->Play(clip.name, loop, volume);
        // Id 0 means the clip did not start, so the source must not count as playing.
        playing_ = voice_ != 0;
    }
    // A source started under a listener pause is held at once, not at its next Update.
    ApplyPause();
}

void SoundSource::Stop() {
    if (voice_)
        if (SoundBackend* b = backend())
            b->Stop(voice_);
    voice_ = 0;
    playing_ = false;
    paused_ = false;
}

bool SoundSource::IsPlaying() const {
    if (!playing_)
        return false;
    if (voice_) {
        SoundBackend* b = backend();
        return b && b->IsPlaying(voice_);
    }
    if (loop)
        return true;
    // silent one-shot: sounds for the frame it started in
    Engine* e = Engine::TryGet();
    // Started in frame 10, it still plays in frame 10 and has ended from frame 11 on.
    return !e || e->time.frameCount <= startFrame_;
}

void SoundSource::PlayOneShot(const SoundRef& oneShot, float volumeScale) {
    if (oneShot.Empty())
        return;
    if (SoundBackend* b = backend())
        b->Play(oneShot.name, false, volume * volumeScale);
}

void SoundSource::ApplyPause() {
    Engine* e = Engine::TryGet();
    bool hold = e && e->audio.listenerPaused && !ignoreListenerPause;
    // Only a change goes further, so the backend is not told the same state every frame.
    if (hold == paused_)
        return;
    paused_ = hold;
    if (voice_)
        if (SoundBackend* b = backend())
            b->SetPaused(voice_, hold);
}

void SoundSource::Update() {
    if (!playing_)
        return;
    if (!IsPlaying()) {
        voice_ = 0;
        playing_ = false;
        paused_ = false;
        return;
    }
    ApplyPause();
}

namespace {

Registration<SoundSource> soundSourceRegistration([](auto& r) {
    r.Field("clip", &SoundSource::clip)
        .Field("loop", &SoundSource::loop)
        .Field("playOnAwake", &SoundSource::playOnAwake)
        .Field("volume", &SoundSource::volume)
        .Field("ignoreListenerPause", &SoundSource::ignoreListenerPause)
        .Op("Play", &SoundSource::Play)
        .Op("Stop", &SoundSource::Stop);
});

} // namespace

} // namespace engine
