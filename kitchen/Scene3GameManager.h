#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

class CakeMakingScript;

/// Runs a mixing stage: the batter mixer and the oven under "Scene3", the cream mixer elsewhere.
class Scene3GameManager : public engine::ComponentT<Scene3GameManager> {
public:
    static constexpr const char* kTypeName = "Scene3GameManager";

    engine::Handle<engine::GameObject> mixer;          ///< the mixer
    engine::Vec3 mixerInPos;                           ///< the mixer's working place
    engine::Handle<CakeMakingScript> cakeMakingScript; ///< receives the hand-over

    /// Brings the mixer in to `pos`.
    void MixerBringIn(engine::Vec3 pos);

private:
    engine::Routine MixerBringInWait(engine::Vec3 pos);
};
