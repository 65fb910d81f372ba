#pragma once
#include "engine/core/Component.h"

/// Runs the layer cake: cutting, the cream coats and the decorations.
class Scene6GameManager : public engine::ComponentT<Scene6GameManager> {
public:
    static constexpr const char* kTypeName = "Scene6GameManager";

    /// Starts the stage.
    void BringIn();
};
