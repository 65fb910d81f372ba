/*
 * Draws an interface picture as one quad: a named sprite goes through the atlas, and an image
 * without one becomes a flat panel on the white texture. Collect queues an enabled image on the
 * interface layer; Draw then works out the corners, the effect shader and, for a filled image, the
 * share to show. The fill amount is clamped both when set and when read, because the registered
 * field can be written without going through the setter.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawParts.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectSize.h"

template <> struct engine::EnumNames<engine::ImageType> {
    static constexpr engine::EnumName<engine::ImageType> kNames[] = {{engine::ImageType::Simple, "Simple"},
                                                                     {engine::ImageType::Filled, "Filled"}};
};
template <> struct engine::EnumNames<engine::FillMethod> {
    static constexpr engine::EnumName<engine::FillMethod> kNames[] = {{engine::FillMethod::Horizontal, "Horizontal"},
                                                                      {engine::FillMethod::Vertical, "Vertical"},
                                                                      {engine::FillMethod::Radial360, "Radial360"}};
};

namespace engine {

// NaN is tested first because std::clamp compares with less-than, which is false for NaN, and
// would hand it back unchanged.
static float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float Image::FillAmount() const {
    return Clamp01(fillAmount);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

void Image::Collect(DrawList& list) {
    if (enabled())
        list.Add(*this, DrawLayer::Interface, 0);
}

void Image::Draw(Renderer& renderer, uint8_t effects) {
    GameObject& obj = gameObject();
    Vec2 size, pivot;
    ElementRect(obj, size, pivot);
    Vec2 corners[4];
    WorldRectCorners(obj, size, pivot, corners);
    Color effect{0, 0, 0, 0};
    ShaderKind shader = EffectShader(obj, effects, material, effect);
    PartialFill fill;
    if (imageType == ImageType::Filled) {
        // Any method other than the first two is drawn as radial, so a new FillMethod value needs
        // its own case here.
        fill.shape = fillMethod == FillMethod::Horizontal ? FillShape::Horizontal
                     : fillMethod == FillMethod::Vertical ? FillShape::Vertical
                                                          : FillShape::Radial360;
        fill.amount = FillAmount();
        fill.origin = fillOrigin;
        fill.clockwise = fillClockwise;
        // An empty fill draws nothing. A NaN amount also ends here, since FillAmount turns it into
        // 0.
        if (fill.amount <= 0)
            return;
    }
    // Null means the whole quad is drawn. Otherwise this points at a local, so it is good only
    // until Draw returns.
    const PartialFill* f = imageType == ImageType::Filled ? &fill : nullptr;
    if (sprite.name.empty()) {
        // No picture: a flat panel in the image's colour.
        if (color.a <= 0)
            return;
        uint32_t col = PackColor(color), ex = PackColor(effect);
        // The texture's v runs against the last argument: corner 0 has v 1 and 0 there, corner 2
        // has v 0 and 65535. Those last two arguments give the place within the quad, stretched
        // over the full 16-bit range.
        const Vertex q[4] = {Corner(corners[0], 0, 1, col, ex, 0, 0), Corner(corners[1], 1, 1, col, ex, 65535, 0),
                             Corner(corners[2], 1, 0, col, ex, 65535, 65535),
                             Corner(corners[3], 0, 0, col, ex, 0, 65535)};
        renderer.Submit({renderer.batch().WhiteTexture(), 0, shader}, q, f);
        return;
    }
    renderer.DrawAtlasSprite(renderer.atlas().Find(sprite), corners, color, false, false, shader, effect, 0, f);
}

namespace {

Registration<Image> imageRegistration([](auto& r) {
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

} // namespace

} // namespace engine
