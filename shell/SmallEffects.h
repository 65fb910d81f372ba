#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Grayscale.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetRefs.h"

namespace engine {
class Image;
}

/// Steps the sprite on its object through a list of pictures, `time` seconds each, once or for ever.
/// Every picture stays up at least one frame, even with a time of 0.
class BlinkAnimation : public engine::ComponentT<BlinkAnimation> {
public:
    static constexpr const char* kTypeName = "BlinkAnimation";

    std::vector<engine::SpriteRef> animArray; ///< the pictures, in order
    float time = 0.5f;                        ///< seconds per picture
    bool loop = false;                        ///< starts over after the last picture

    /// Starts the pictures again (beside any run still going).
    void statCardAnimation();
    void OnEnable() override;

private:
    engine::Routine Pictures();
    bool started_ = false;
};

/// Bursts the particle effects on its object where the player touches the play field (not on a button, a
/// panel or the banner strip at the bottom of the screen).
class ParticlePlayOnTocuh : public engine::ComponentT<ParticlePlayOnTocuh> {
public:
    static constexpr const char* kTypeName = "ParticlePlayOnTocuh";

    /// Height of the banner strip at the bottom of the view, world units; touches there are the ad's.
    float adStripHeight = 2.2f;

    void Update() override;
};

/// Draws the sprite or interface image on its object in grayscale. A forced material is used with its shader
/// swapped for the grayscale one; otherwise a private material is made. With no grayscale shader in the build
/// the picture keeps its normal look.
class GrayscaleEffect : public engine::ComponentT<GrayscaleEffect> {
public:
    static constexpr const char* kTypeName = "GrayscaleEffect";

    engine::MaterialRef ForceMaterial;             ///< used instead of a private material when set
    std::string shader = engine::kGrayscaleShader; ///< looked up by this name
    int ShaderChange = 0;                          ///< 1 while the forced material is applied
    engine::MaterialRef tempMaterial;              ///< the private material
    engine::Handle<engine::Image> CanvasImage;     ///< the image on this object, once found

    /// Runs the frame step now.
    void CallUpdate();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void CacheImage();
    void Apply(const engine::MaterialRef& m);
};

/// Placeholder of a mini-game screen: its level lists are scene data no screen runs yet.
class MiniGameManager : public engine::ComponentT<MiniGameManager> {
public:
    static constexpr const char* kTypeName = "MiniGameManager";

    std::vector<engine::Handle<engine::GameObject>> Levels;
    std::vector<engine::SpriteRef> Level1, Level2, Level3;
    int count = 0;
    std::vector<int> randomIndexList;
    int ran = 0;

    /// The shared level index of the mini-game (kept on the engine's world between screens is not needed: it
    /// only ever lives with this screen).
    int index = 0;

    /// Writes "result ".
    void CheckResult();
    /// Puts Level1[index] on the first image of every entry of the first level; a missing list entry is
    /// skipped with a line in the log.
    void LevelSetter();
};
