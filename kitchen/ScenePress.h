#pragma once
#include "engine/core/Component.h"
#include "engine/input/TouchArea.h"
#include "engine/scene/Callbacks.h"

/// A press on a world object's touch area (the oven door, the bake button) calls the bound operations.
class ScenePress : public engine::ComponentT<ScenePress>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "ScenePress";
    engine::Callbacks onPress; ///< called at each press
    void OnPointerDown() override { onPress.Invoke(); }
};
