#pragma once
#include "engine/core/Component.h"

/// Buttons of a play scene still being built: leave it through the loading screen like the finished scene will.
class PlaceholderScreen : public engine::ComponentT<PlaceholderScreen> {
public:
    static constexpr const char* kTypeName = "PlaceholderScreen";
    /// To the main menu.
    void Home();
    /// To the doll-cake scene.
    void ToDollCake();
    /// Back to the kitchen for the next cake.
    void NextCake();
};
