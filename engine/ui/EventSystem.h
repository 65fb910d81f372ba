#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Button;
class Dropdown;
class InputField;
class ScrollView;
class Engine;

/// Routes the primary pointer to interface controls and answers "is the pointer over the interface".
///
/// Interface elements are objects with an enabled Image (or Text) marked as a hit target; their rectangle is
/// their RectSize. The topmost is the last in tree order. A press goes to the nearest control (button,
/// dropdown, input field) at or above the element; moving past the drag threshold hands the press to the
/// nearest scroll view instead (no click then).
///
/// A button that came into view under a finger still tapping (after the previous press began and within
/// kSettleSeconds of its end) takes no press until it has been in view kSettleSeconds: the second tap of a
/// double tap on "open" never picks what opened, and a quick run of taps never lands on a dialog it called up. While
/// enabled it installs the input layer's interface hooks, so a press on an element never reaches the touch areas under
/// it.
class EventSystem : public ComponentT<EventSystem> {
public:
    static constexpr const char* kTypeName = "EventSystem";

    /// Pointer travel in screen pixels that turns a press into a drag.
    float dragThreshold = 10.0f;
    /// Real seconds longer than the gap between the two taps of a child's double tap.
    static constexpr double kSettleSeconds = 0.35;

    /// The enabled event system, or null.
    static EventSystem* Current();

    /// The control pressed last (it stays selected until another is pressed).
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Makes a control the selected one (null: none).
    void SetSelectedGameObject(GameObject* obj) { selected_ = obj; }

    /// The topmost interface element under a world point, or null.
    GameObject* RaycastTop(Vec2 world) const;
    /// Every interface element under a world point, topmost first.
    void RaycastAll(Vec2 world, std::vector<GameObject*>& out) const;

    /// One frame of pointer handling (the input layer's interface hook calls it).
    void Process(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Install(Engine& engine);
    /// The button came into view under the finger of the press before, too lately for this press.
    bool AppearedUnderFinger(const Button& b, double now) const;
    void Uninstall(Engine& engine);

    Handle<GameObject> selected_;
    Handle<GameObject> pressControl_; ///< the object whose control took the press
    Handle<ScrollView> dragView_;
    Handle<InputField> focused_;
    Vec2 pressScreen_{};
    Vec2 pressWorld_{};
    bool pressing_ = false;
    uint64_t lastPressFrame_ = 0; ///< frame the press before began in
    double lastFingerAt_ = -1e9;  ///< real time the finger of that press was last down or lifted
    bool dragging_ = false;
};

} // namespace engine
