#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class CakeManager;

/// The doll-cake scene's own manager: opens the level's doll (one CakeManager per level under `Cakes`), sizes
/// the camera, draws the tasting's outcome, and takes the finished doll cake to the tasting.
class GamePlayManager : public engine::ComponentT<GamePlayManager> {
public:
    static constexpr const char* kTypeName = "GamePlayManager";

    /// Camera half-heights: the tall tablet screen, and every other.
    static constexpr float kTabletCameraSize = 10.5f;
    static constexpr float kCameraSize = 12.6f;
    static constexpr int kTabletWidth = 1200;
    static constexpr int kTabletHeight = 1920;

    std::vector<engine::Handle<engine::GameObject>> Cakes; ///< one per level, each with its CakeManager
    engine::Handle<engine::GameObject> AllCakes;           ///< the decoration part of the scene

    int32_t targetScore1 = 0; ///< the child's score
    int32_t targetScore2 = 0; ///< the rival's score
    int32_t WinCheck = 0;     ///< 0: the child wins; 1: the rival wins

    /// The level shown: the shared level, kept within the levels there are.
    int Level() const;
    /// The level's decoration manager (null when the scene has none).
    CakeManager* LevelManager() const;

    /// Draws the outcome: the first tasting ever is won, later ones with a chance of 0.6.
    void Scoring();
    /// The submit control: the doll cake goes to the tasting (once).
    void AllCakeOff();

    void Awake() override;

private:
    engine::Routine SubmitCharacter();
    float randomNumber_ = 0;
    bool submitted_ = false;
};
