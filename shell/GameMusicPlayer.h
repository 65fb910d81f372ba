#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/scene/AssetRefs.h"
#include "engine/scene/SceneManager.h"

/// The one music player of the run: a clip per scene, the music and sound switches applied on every load.
class GameMusicPlayer : public engine::ComponentT<GameMusicPlayer> {
public:
    static constexpr const char* kTypeName = "GameMusicPlayer";

    /// The live player, or null.
    static GameMusicPlayer* Instance() { return instance.Get(); }

    /// Music clips by build index of the scene.
    std::vector<engine::SoundRef> audios;

    /// Applies the switches and the scene's clip after a scene load.
    void SceneHasBeenLoaded(const engine::SceneInfo& scene, engine::LoadSceneMode mode);
    /// Applies "MusicB" and "SoundB" at once (a switch was just flipped), between loads.
    void ApplySwitches();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::Handle<GameMusicPlayer> instance;
    engine::SoundSource* Source() const;
    uint64_t subscription_ = 0;
    bool removed_ = false;
};

/// Keeps its object alive across scene loads.
class DontDestroy : public engine::ComponentT<DontDestroy> {
public:
    static constexpr const char* kTypeName = "DontDestroy";
    void Awake() override;
};
