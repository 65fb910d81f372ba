#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Callbacks.h"

namespace engine {

/// A pressable interface control: a press and a release over it make a click.
///
/// A switched-off button lets presses pass to the control above it in the tree; a non-interactable one takes
/// them and does nothing.
class Button : public ComponentT<Button> {
public:
    static constexpr const char* kTypeName = "Button";

    bool interactable = true; ///< off: presses are taken but do nothing
    /// Called on each click: scene bindings first, then listeners from code.
    Callbacks onClick;

    /// Clicks it as a player would (nothing when not interactable or not active and enabled).
    void Click();
};

} // namespace engine
