#pragma once
#include "engine/core/Component.h"

/// A hint over the next thing to work: it bobs and pulses gently for as long as it shows.
class HintBob : public engine::ComponentT<HintBob> {
public:
    static constexpr const char* kTypeName = "HintBob";
    float height = 0.35f; ///< how far it bobs up, world units
    float seconds = 0.6f; ///< one way of the bob
    void OnEnable() override;

private:
    bool started_ = false;
};
