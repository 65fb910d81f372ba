// Scene-file names of the interface controls: fields as in the classes, operations scenes may bind.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

// Image.cpp defines this specialisation too. C++ allows that across source files only while the
// definitions are token for token the same, so a new ImageType value has to be added to both
// tables alike.
template <> struct engine::EnumNames<engine::ImageType> {
    static constexpr engine::EnumName<engine::ImageType> kNames[] = {{engine::ImageType::Simple, "Simple"},
                                                                     {engine::ImageType::Filled, "Filled"}};
};
// Bound by the same rule as the table above: its twin in Image.cpp must match exactly.
template <> struct engine::EnumNames<engine::FillMethod> {
    static constexpr engine::EnumName<engine::FillMethod> kNames[] = {{engine::FillMethod::Horizontal, "Horizontal"},
                                                                      {engine::FillMethod::Vertical, "Vertical"},
                                                                      {engine::FillMethod::Radial360, "Radial360"}};
};
// The twin of this one is in Text.cpp, and the alias A is part of what has to match.
template <> struct engine::EnumNames<engine::TextAlignment> {
    using A = engine::TextAlignment;
    static constexpr engine::EnumName<A> kNames[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"}};
};

namespace engine {

namespace {

// Objects in the unnamed namespace have internal linkage, so short names such as rectSize cannot
// clash with other source files at link time. They do their work by being constructed, and nothing
// refers to them by name. RectSize lists fields only, as its methods just answer questions about
// the rectangle.
Registration<RectSize> rectSize([](auto& r) {
    r.Field("size", &RectSize::size).Field("pivot", &RectSize::pivot).Field("clipChildren", &RectSize::clipChildren);
});

// fillAmount is given as a plain member pointer, and a write through that skips the clamping in
// SetFillAmount; Image::FillAmount() clamps again on reading, so drawing code should read it
// there. material has no entry in this list.
Registration<Image> image([](auto& r) {
    r.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Op("SetFillAmount", &Image::SetFillAmount);
});

// The text field and SetText end in the same member, and SetText does nothing beyond storing the
// string, so either way gives the same result.
Registration<Text> text([](auto& r) {
    r.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget)
        .Op("SetText", &Text::SetText);
});

// onClick is the list scenes fill in, while Click is the operation that other controls' callbacks
// can be bound to.
Registration<Button> button([](auto& r) {
    r.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Op("Click", &Button::Click);
});

Registration<EventSystem> eventSystem([](auto& r) { r.Field("dragThreshold", &EventSystem::dragThreshold); });

// Only settings, callbacks and operations are listed. The drag state and velocity_ are private and
// last only for the run; StopMovement is the one entry that touches the glide directly. The two
// position setters clamp their argument, so a bound value outside 0 to 1 lands on the nearest end.
Registration<ScrollView> scrollView([](auto& r) {
    r.Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("onBeginDrag", &ScrollView::onBeginDrag)
        .Field("onEndDrag", &ScrollView::onEndDrag)
        .Field("onValueChanged", &ScrollView::onValueChanged)
        .Op("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
        .Op("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition)
        .Op("StopMovement", &ScrollView::StopMovement);
});

// value appears as a plain member and SetValue as an operation; writing through the member pointer
// does not run SetValue.
Registration<Dropdown> dropdown([](auto& r) {
    r.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("interactable", &Dropdown::interactable)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Op("SetValue", &Dropdown::SetValue)
        .Op("Show", &Dropdown::Show)
        .Op("Hide", &Dropdown::Hide);
});

// Writing the text field directly skips what SetText does: cutting to characterLimit, refreshing
// the label and raising onValueChanged. Insert and Backspace are left out, as the control calls
// them itself from Update while it is focused.
Registration<InputField> inputField([](auto& r) {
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
