#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class Scene2GameManager;
class Scene3GameManager;
class Scene6GameManager;
class RandomObjectDropper;

/// The kitchen's controller: fits the camera, starts the first stage of the run (grating for a whole cake, the
/// cream for a cream-only visit), hands over from stage to stage, covers two hand-overs with the loading card
/// and an interstitial, and offers the ways out (home, and skipping ahead to the doll cake).
///
/// Stages: 1 grating (`randomObjectDropper`), 2 batter ingredients (`scene2GameManager`), 3 batter mixer and oven
/// (`scene3GameManager`), 4 cream ingredients (`scene2GameManager1`), 5 cream mixer (`scene3GameManager1`),
/// 6 the layer cake (`scene6GameManager`).
class CakeMakingScript : public engine::ComponentT<CakeMakingScript> {
public:
    static constexpr const char* kTypeName = "CakeMakingScript";

    engine::Handle<Scene2GameManager> scene2GameManager;     ///< stage 2
    engine::Handle<Scene2GameManager> scene2GameManager1;    ///< stage 4
    engine::Handle<RandomObjectDropper> randomObjectDropper; ///< stage 1
    engine::Handle<Scene3GameManager> scene3GameManager;     ///< stage 3
    engine::Handle<Scene3GameManager> scene3GameManager1;    ///< stage 5
    engine::Handle<Scene6GameManager> scene6GameManager;     ///< stage 6; empty: stage 5 leaves for the doll cake
    engine::Handle<engine::GameObject> Loading;              ///< the covering card, up during two hand-overs
    engine::Handle<engine::GameObject> FillBar;              ///< the card's bar (an image that fills)
    bool check = false;                                      ///< stage 2 was started

    /// Stage 1 is done: starts stage 2 (once per visit).
    void MoveToScene2();
    /// Stage 2 is done: covered hand-over to the batter mixer.
    void MoveToScene3();
    /// Starts the cream ingredients (once per visit: a second call would restart a running stage).
    void MoveToScene4();
    /// Stage 4 is done: covered hand-over to the cream mixer.
    void MoveToScene5();
    /// The cream is mixed: brings the layer cake in (once per visit); with no layer-cake stage in the scene the
    /// cake goes straight on to the doll cake through the loading screen.
    void MoveToScene6();
    /// Back to the menu through the loading screen.
    void Home();
    /// Straight on to the doll cake through the loading screen.
    void OptionalSkipBtn();

    /// Orthographic size for a screen of w x h pixels.
    static float CameraSizeFor(int width, int height);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void FitCamera();
    void Leave(const char* destination);
    engine::Routine CoveredHandOver(Scene3GameManager* next);

    bool started_ = false;
    bool stage4Started_ = false;
    bool stage6Started_ = false;
    bool leaving_ = false;
};
