#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/Callbacks.h"

namespace engine {

class Text;

/// A text entry control: a press focuses it and brings up the on-screen keyboard; focus elsewhere puts it away.
class InputField : public ComponentT<InputField> {
public:
    static constexpr const char* kTypeName = "InputField";

    std::string text; ///< what has been typed
    /// Label that shows the text (optional).
    Handle<Text> textComponent;
    /// Longest text accepted; 0 for no limit.
    int characterLimit = 0;
    bool interactable = true; ///< off: presses do not focus it
    /// Called with the new text on each change, and when editing ends.
    Callbacks onValueChanged;
    Callbacks onEndEdit; ///< called with the text when editing ends

    /// Replaces the text (cut to the limit) and notifies when it changed.
    void SetText(std::string value);
    /// Types text at the end (from the keyboard).
    void Insert(const std::string& typed);
    /// Removes the last character.
    void Backspace();

    /// Being edited now.
    bool IsFocused() const { return focused_; }
    /// Focuses it and shows the on-screen keyboard.
    void ActivateInputField();
    /// Ends editing: hides the keyboard and notifies onEndEdit.
    void DeactivateInputField();

    void Update() override;
    void OnDisable() override { DeactivateInputField(); }

private:
    void Refresh();
    bool focused_ = false;
};

} // namespace engine
