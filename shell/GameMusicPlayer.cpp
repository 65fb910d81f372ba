/*
 * Keeps a single music player alive across scenes and matches its clip and playback to the saved
 * switches. The first Awake claims the static handle and later players destroy themselves; the
 * survivor subscribes to scene loads in OnEnable, and each load runs SceneHasBeenLoaded. In both
 * preferences 1 means off.
 */
#include "shell/GameMusicPlayer.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/PrefKeys.h"

using namespace engine;

Handle<GameMusicPlayer> GameMusicPlayer::instance;

SoundSource* GameMusicPlayer::Source() const {
    return gameObject().Get<SoundSource>();
}

void GameMusicPlayer::Awake() {
    if (GameMusicPlayer* live = instance.Get(); live && live != this) {
        // a later scene's player gives way to the first one
        removed_ = true;
        Engine::Get().world.Destroy(&gameObject());
        return;
    }
    instance = this;
    // The sound switch pauses the listener, so music must ignore that pause to keep its own
    // separate switch.
    if (SoundSource* s = Source())
        s->ignoreListenerPause = true;
}

void GameMusicPlayer::OnEnable() {
    // removed_ keeps a player that gave way in Awake from subscribing, and the subscription check
    // prevents a second listener.
    if (removed_ || subscription_)
        return;
    subscription_ = Engine::Get().scenes.sceneLoaded.Add(
        [this](const SceneInfo& scene, LoadSceneMode mode) { SceneHasBeenLoaded(scene, mode); });
}

void GameMusicPlayer::OnDisable() {
    // The listener captures a raw this, so it has to be removed before the component goes away.
    if (subscription_)
        Engine::Get().scenes.sceneLoaded.Remove(subscription_);
    subscription_ = 0;
}

void GameMusicPlayer::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the live player.
    if (instance.Get() == this)
        instance = {};
}

void GameMusicPlayer::SceneHasBeenLoaded(const SceneInfo& scene, LoadSceneMode) {
    Engine& e = Engine::Get();
    e.world.KeepAcrossLoads(&gameObject());
    SoundSource* source = Source();
    int music = e.prefs->GetInt(PrefKeys::MusicB);
    if (music == 1) {
        Log::Info("ss");
        if (source && source->IsPlaying())
            source->Stop();
    } else if (music == 0) {
        Log::Info("ss");
        if (source && !source->IsPlaying())
            source->Play();
    }
    int sound = e.prefs->GetInt(PrefKeys::SoundB);
    if (sound == 0 || sound == 1)
        e.audio.listenerPaused = sound == 1;
    if (source && scene.buildIndex >= 0 && scene.buildIndex < int(audios.size())) {
        // a new clip on the source stops the old one; the next step starts it
        if (source->clip.name != audios[size_t(scene.buildIndex)].name) {
            source->Stop();
            source->clip = audios[size_t(scene.buildIndex)];
        }
    }
    if (music != 1 && source && !source->IsPlaying())
        source->Play();
}

void GameMusicPlayer::ApplySwitches() {
    Engine& e = Engine::Get();
    SoundSource* source = Source();
    int music = e.prefs->GetInt(PrefKeys::MusicB);
    if (source && music == 1 && source->IsPlaying())
        source->Stop();
    else if (source && music != 1 && !source->IsPlaying())
        source->Play();
    int sound = e.prefs->GetInt(PrefKeys::SoundB);
    // A value other than 0 or 1 leaves the listener as it was.
    if (sound == 0 || sound == 1)
        e.audio.listenerPaused = sound == 1;
}

void DontDestroy::Awake() {
    Engine::Get().world.KeepAcrossLoads(&gameObject());
}

namespace {

engine::Registration<GameMusicPlayer> gameMusicPlayerRegistration([](auto& r) {
    r.Field("audios", &GameMusicPlayer::audios);
});

engine::Registration<DontDestroy> dontDestroyRegistration([](auto&) {});

} // namespace
