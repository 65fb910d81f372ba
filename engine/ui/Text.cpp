/*
 * Draws a label in its element rectangle, translating the text at draw time so that the stored
 * string stays as written. Draw fits the line height to the translated text and turns the
 * alignment value into a column and a row for the renderer.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/Translations.h"

template <> struct engine::EnumNames<engine::TextAlignment> {
    using A = engine::TextAlignment;
    static constexpr engine::EnumName<A> kNames[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"}};
};

namespace engine {

// The reference may be to the text member itself, when nothing is translated, so it should not be
// kept across a change of text.
const std::string& Text::Shown() const {
    return Tr(text);
}

void Text::Collect(DrawList& list) {
    if (enabled())
        list.Add(*this, DrawLayer::Interface, 0);
}

void Text::Draw(Renderer& renderer, uint8_t) {
    Font& font = renderer.font();
    GameObject& obj = gameObject();
    Vec2 size, pivot;
    ElementRect(obj, size, pivot);
    // The enum's order is relied on here: three columns to a row, from the top. MiddleRight is 5,
    // so 5 % 3 = 2 gives right and 5 / 3 = 1 the middle row. Reordering TextAlignment would break
    // this.
    int a = int(alignment);
    TextAlign h = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    // in the family's language; a text that no longer fits its box shrinks rather than overflow it
    const std::string& shown = Shown();
    // Measured on the translated text, which can be longer than the original.
    float lineHeight = font.Loaded() ? font.FitLineHeight(shown, size, fontSize) : fontSize;
    // The offset is the rectangle's lower-left corner seen from the object's origin.
    renderer.DrawText(shown, obj.WorldMatrix(), {-pivot.x * size.x, -pivot.y * size.y}, size, lineHeight, h, a / 3,
                      color);
}

namespace {

Registration<Text> textRegistration([](auto& r) {
    r.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget)
        .Op("SetText", &Text::SetText);
});

} // namespace

} // namespace engine
