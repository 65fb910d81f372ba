#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Translations.h"

template <> struct engine::EnumNames<engine::TextAlignment> {
    using A = engine::TextAlignment;
    static constexpr engine::EnumName<A> kNames[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"}};
};

namespace engine {

const std::string& Text::Shown() const {
    return Tr(text);
}

// Its scene-file name: fields and operations scenes may set and bind.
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
