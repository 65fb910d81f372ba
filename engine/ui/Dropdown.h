#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/Callbacks.h"

namespace engine {

class Text;

/// A control showing one entry of a list; a press opens the list, choosing an entry closes it.
class Dropdown : public ComponentT<Dropdown> {
public:
    static constexpr const char* kTypeName = "Dropdown";

    /// The entries, in order.
    std::vector<std::string> options;
    /// Index of the chosen entry; read it through Value().
    int value = 0;
    /// Label that shows the chosen entry (optional).
    Handle<Text> captionText;
    bool interactable = true; ///< off: presses do not open it
    /// Called with the new index (an integer) when the choice changes.
    Callbacks onValueChanged;

    /// The chosen index, within the entries (0 when there are none).
    int Value() const;
    /// Chooses an entry (kept within the list) and notifies when it changed.
    void SetValue(int index);
    /// Chooses without notifying.
    void SetValueWithoutNotify(int index);
    /// The chosen entry's text, or empty.
    std::string CaptionText() const;

    /// The list is open.
    bool IsExpanded() const { return expanded_; }
    /// Opens the list (when there are entries).
    void Show();
    /// Closes the list.
    void Hide() { expanded_ = false; }
    /// A press on the control (the event system calls it): opens or closes the list.
    void Press();

    void Start() override { RefreshCaption(); }

private:
    void RefreshCaption();
    int Clamp(int index) const;
    bool expanded_ = false;
};

} // namespace engine
