/*
 * Keeps the chosen index usable whatever is written to `value` or `options`: reads go through
 * Value(), which clamps again each time, so a list that shrinks later still gives a valid entry.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

// The empty list is handled first because its upper bound would be -1, below the lower one, which
// std::clamp does not allow.
int Dropdown::Clamp(int index) const {
    if (options.empty())
        return 0;
    return std::clamp(index, 0, int(options.size()) - 1);
}

int Dropdown::Value() const {
    return Clamp(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamp(index);
    RefreshCaption();
}

// Compares clamped indexes from before and after: with three entries and entry 2 chosen,
// SetValue(9) stores 2 again and notifies nobody, yet still closes the list.
void Dropdown::SetValue(int index) {
    int before = Value();
    SetValueWithoutNotify(index);
    expanded_ = false;
    if (Value() != before)
        onValueChanged.Invoke(BindValue{Value()});
}

std::string Dropdown::CaptionText() const {
    return options.empty() ? std::string() : options[size_t(Value())];
}

void Dropdown::Show() {
    if (interactable && !options.empty())
        expanded_ = true;
}

void Dropdown::Press() {
    if (!interactable)
        return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::RefreshCaption() {
    if (Text* t = captionText.Get())
        t->text = CaptionText();
}

namespace {

Registration<Dropdown> dropdownRegistration([](auto& r) {
    r.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("interactable", &Dropdown::interactable)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Op("SetValue", &Dropdown::SetValue)
        .Op("Show", &Dropdown::Show)
        .Op("Hide", &Dropdown::Hide);
});

} // namespace

} // namespace engine
