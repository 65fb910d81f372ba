/*
 * Edits a text from key presses while the field has focus. Typing, deleting and direct assignment
 * all pass through SetText, which cuts to the limit, ignores a text that did not change, updates
 * the label and then notifies. Activating and deactivating switch the focus and the on-screen
 * keyboard together, and disabling the component ends editing too.
 */
#include "engine/ui/InputField.h"

#include <string_view>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::SetText(std::string value) {
    if (characterLimit > 0) {
        // the limit counts characters, not bytes: a cut never leaves half of a UTF-8 character behind
        int characters = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80)
                continue;
            // The test sees the count before this character, so the cut falls on the first byte
            // past the limit. With limit 3, "añbc" is cut at byte 4, leaving "añb".
            if (characters++ == characterLimit) {
                value.resize(i);
                break;
            }
        }
    }
    // Typing into a full field ends here: the extra character was cut off again, so no listener is
    // called.
    if (value == text)
        return;
    // The text and its label are updated before the callbacks run, so a listener that reads the
    // field sees the new value.
    text = std::move(value);
    Refresh();
    onValueChanged.Invoke(BindValue{text});
}

void InputField::Insert(const std::string& typed) {
    SetText(text + typed);
}

void InputField::Backspace() {
    if (text.empty())
        return;
    // Edited on a copy, because SetText compares with the current text and would see no change had
    // it been shortened in place.
    std::string t = text;
    // drop a whole UTF-8 character, not one byte of it
    size_t n = t.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80)
        --n;
    t.resize(n);
    SetText(std::move(t));
}

void InputField::ActivateInputField() {
    if (!interactable || !IsActiveAndEnabled())
        return;
    focused_ = true;
    engine().app.keyboardVisible = true;
}

void InputField::DeactivateInputField() {
    // Makes onEndEdit fire once per focus: disabling a field that return has already closed does
    // nothing more.
    if (!focused_)
        return;
    focused_ = false;
    if (Engine* e = Engine::TryGet())
        e->app.keyboardVisible = false;
    onEndEdit.Invoke(BindValue{text});
}

void InputField::Update() {
    if (!focused_)
        return;
    const Input& in = engine().input;
    // typed characters come as key presses named by the character ("7", "-", "a"), a blank as "space"
    static constexpr std::string_view kTypable = "0123456789abcdefghijklmnopqrstuvwxyz-+.";
    // Keys pressed in the same frame are added in the order of this list, each with its own change
    // notification.
    for (char c : kTypable)
        if (in.KeyPressed(std::string_view(&c, 1)))
            Insert(std::string(1, c));
    if (in.KeyPressed("space"))
        Insert(" ");
    if (in.KeyPressed("backspace"))
        Backspace();
    // Checked last, so characters typed in the same frame are part of the text given to onEndEdit.
    if (in.KeyPressed("return") || in.KeyPressed("enter") || in.KeyPressed("escape"))
        DeactivateInputField();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get())
        t->text = text;
}

namespace {

Registration<InputField> inputFieldRegistration([](auto& r) {
    r.Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Op("SetText", &InputField::SetText)
        .Op("ActivateInputField", &InputField::ActivateInputField)
        .Op("DeactivateInputField", &InputField::DeactivateInputField);
});

} // namespace

} // namespace engine
