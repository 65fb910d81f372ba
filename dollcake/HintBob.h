#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// A hint over the next thing to work: it bobs and pulses gently for as long as it shows.
class HintBob : public engine::ComponentT<HintBob> {
public:
    static constexpr const char* kTypeName = "HintBob";
    float height = 0.35f; ///< how far it bobs up, world units
    float seconds = 0.6f; ///< one way of the bob
    float sideways = 0;   ///< how far it swings right instead, world units (a rubbing hint)
    void OnEnable() override;

private:
    bool started_ = false;
    engine::Vec3 rest_{};
};
