#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/Callbacks.h"

namespace engine {

/// A pressable interface control: a press and a release over it make a click.
///
/// A switched-off button lets presses pass to the control above it in the tree; a non-interactable one takes
/// them and does nothing.
///
/// A button keeps when it came into view (its object switched on, its picture switched on, or grown from
/// nothing), so that the event system can refuse a press on a button that appeared under a finger still
/// tapping what was there before (the second tap of a double tap on the button that opened it).
class Button : public ComponentT<Button> {
public:
    static constexpr const char* kTypeName = "Button";

    bool interactable = true; ///< off: presses are taken but do nothing
    /// Called on each click: scene bindings first, then listeners from code.
    Callbacks onClick;

    /// Clicks it as a player would (nothing when not interactable or not active and enabled).
    void Click();

    /// It can be seen: its picture is on and it is not scaled down to nothing.
    bool InView() const { return !hidden_ && !Hidden(); }
    /// Real time and frame at which it last came into view.
    double ShownAt() const { return shownAt_; }
    uint64_t ShownFrame() const { return shownFrame_; }

    void OnEnable() override;
    void Update() override;

private:
    /// Its picture is switched off or it is scaled down to nothing.
    bool Hidden() const;
    void Shown();
    double shownAt_ = 0; ///< real time it last came into view
    uint64_t shownFrame_ = 0;
    bool hidden_ = false;
};

} // namespace engine
