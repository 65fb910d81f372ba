#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

/// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// An interface text label, laid out in the RectSize on its object.
class Text : public DrawnComponentT<Text> {
public:
    static constexpr const char* kTypeName = "Text";

    std::string text; ///< shown as is, lines broken at "\n"
    /// Line height in world units.
    float fontSize = 0.4f;
    Color color{0.2f, 0.2f, 0.2f, 1};                      ///< dark grey reads well on the pastel art
    TextAlignment alignment = TextAlignment::MiddleCenter; ///< place in the rectangle
    /// Labels let presses through to the control under them unless set.
    bool raycastTarget = false;

    /// Replaces the text.
    void SetText(std::string t) { text = std::move(t); }
    /// The text as written (in the game's English).
    const std::string& GetText() const { return text; }
    /// The text as a person reads it: in the family's language when its table has it.
    const std::string& Shown() const;

    /// Drawn on the interface layer in its rectangle, shrunk to fit it.
    void Collect(DrawList& list) override;
    void Draw(Renderer& renderer, uint8_t effects) override;
};

} // namespace engine
