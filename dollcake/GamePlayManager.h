#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetRefs.h"

class CakeManager;

/// The doll-cake scene's own manager: opens the level's doll (one CakeManager per level under `Cakes`), sizes
/// the camera and draws the tasting's outcome at once; on submit it sets the child's doll cake against a rival's,
/// counts both scores up, shows who won and lets the child eat the cake bite by bite.
class GamePlayManager : public engine::ComponentT<GamePlayManager> {
public:
    static constexpr const char* kTypeName = "GamePlayManager";

    /// Camera half-heights: the tall tablet screen, and every other.
    static constexpr float kTabletCameraSize = 10.5f;
    static constexpr float kCameraSize = 12.6f;
    static constexpr int kTabletWidth = 1200;
    static constexpr int kTabletHeight = 1920;
    /// Bites before the cake is eaten up.
    static constexpr int kBites = 50;
    /// Radius of one bite, world units.
    static constexpr float kBiteRadius = 0.55f;

    std::vector<engine::Handle<engine::GameObject>> Cakes; ///< one per level, each with its CakeManager
    /// One prefab per level: only the level played is built (under AllCakes, at Awake), the other entries of Cakes
    /// stay empty. Without it every level is in the scene and Cakes names them.
    std::vector<std::string> CakePrefabs;
    engine::Handle<engine::GameObject> AllCakes;   ///< the decoration part of the scene
    engine::Handle<engine::GameObject> playerCake; ///< the child's side; children named Point* are scoring points
    engine::Handle<engine::GameObject> randomCake; ///< the rival: children 0-2 its layers, 3 the rival dolls
    engine::Handle<engine::GameObject> line;       ///< the divider
    engine::Handle<engine::GameObject> vs;         ///< the versus badge
    engine::Handle<engine::GameObject> playerCakeRef, randomCakeRef, playerCakeRefCenter, lineRef;
    engine::Handle<engine::GameObject> score1Pop, score2Pop; ///< score bubbles; child 0 carries the label
    engine::Handle<engine::GameObject> win;                  ///< the result badge; child 0 its sparkles
    engine::Handle<engine::GameObject> ComparisonScene;
    engine::Handle<engine::GameObject> Home, NextCake, EatAgain, TapToEat;
    engine::Handle<engine::GameObject> depthMask;       ///< crumbs left by one bite
    engine::Handle<engine::GameObject> depthMaskParent; ///< holds the crumbs
    engine::Handle<engine::GameObject> BG;              ///< the background, dimmed while the scores count
    engine::SpriteRef winOrlose;                        ///< the badge when the rival wins
    int32_t targetScore1 = 0;                           ///< the child's score
    int32_t targetScore2 = 0;                           ///< the rival's score
    int32_t WinCheck = 0;                               ///< 0: the child wins; 1: the rival wins
    engine::Handle<engine::ParticleEffect> blue, red;   ///< the child's and the rival's score sparks
    engine::SoundRef audioClip;                         ///< the contest tune
    engine::Handle<engine::SoundSource> scoreRelease, scoreCollect, scoreCount, gameWon;
    engine::Handle<engine::SoundSource> biteSound; ///< a munch at each bite

    /// The level shown: the shared level, kept within the levels there are.
    int Level() const;
    /// The level's decoration manager (null when the scene has none).
    CakeManager* LevelManager() const;
    /// The scores shown now.
    int ShownScore1() const { return currentScore1; }
    int ShownScore2() const { return currentScore2; }
    int Bites() const { return depthCount; }
    bool EatingAllowed() const { return checkDepthMask; }

    /// Draws the outcome: the first tasting ever is won, later ones with a chance of 0.6.
    void Scoring();
    /// The submit control: the doll cake goes to the tasting (once).
    void AllCakeOff();
    /// One bite at a world point: a tap beside the cake bites its nearest edge, so the crumbs stay on it.
    void AddMask(engine::Vec3 pos);
    /// Where a tap at `at` bites: the point itself on the cake, else the nearest point of the cake that keeps the
    /// crumbs on it (the point itself when there is no cake).
    engine::Vec2 OnTheCake(engine::Vec2 at) const;
    /// The cake is whole again.
    void EatAgainCake();
    void MoveToHome();
    /// On to the next cake: the kitchen, with the next level (after the last, the first).
    void MoveToLevel();

    void Awake() override;
    void Update() override;

private:
    engine::Routine SubmitCharacter();
    engine::Routine ScoreAnimate(engine::ParticleEffect* particleSystem, engine::GameObject* start,
                                 engine::GameObject* end, int targetScore, int* currentScore,
                                 engine::GameObject* scoreText);
    engine::Routine AnimationBack();
    void PlayContestMusic();
    void Bite(engine::Vec2 at);

    engine::Vec3 playerCakePos, randomCakePos, linePos;
    float randomNumber = 0;
    int depthCount = 0;
    bool checkDepthMask = false;
    int currentScore1 = 0, currentScore2 = 0;
    int countingLeft_ = 0;
    bool submitted_ = false;
    bool leaving_ = false;
};
