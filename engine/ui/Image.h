#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Grayscale.h"
#include "engine/scene/AssetRefs.h"

namespace engine {

/// How an image is drawn: whole, or only the share given by its fill amount.
enum class ImageType { Simple, Filled };

/// Which way a filled image fills.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// An interface picture: sprite, tint, hit target and fill amount. Its rectangle is the RectSize on its object.
class Image : public DrawnComponentT<Image> {
public:
    static constexpr const char* kTypeName = "Image";

    SpriteRef sprite; ///< the picture
    Color color{};    ///< tint and opacity
    /// Takes pointer presses (and so hides what lies under it from them).
    bool raycastTarget = true;
    /// Not "type": in scene files that names the component.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal; ///< used when filled
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial fills run clockwise when set.
    bool fillClockwise = true;
    /// Share shown when filled; read it through FillAmount(), which keeps it in 0 to 1.
    float fillAmount = 1.0f;
    /// Material; null draws with the interface's default look.
    MaterialRef material;

    /// The fill amount, 0 to 1.
    float FillAmount() const;
    /// Sets the fill amount, kept in 0 to 1 (not a number counts as 0).
    void SetFillAmount(float amount);

    /// Drawn on the interface layer over its rectangle: the picture, else a flat panel in its colour.
    void Collect(DrawList& list) override;
    void Draw(Renderer& renderer, uint8_t effects) override;
};

} // namespace engine
