/*
 * Works out which part of an interface picture is shown and gives the component registry Image's
 * fields. The fill amount is clamped both on writing through SetFillAmount and on reading through
 * FillAmount, because the public member can also be written directly. ShownRect reads the clamped
 * value and turns it into picture coordinates for straight fills.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"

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

// The NaN test has to come first: std::clamp only compares, and every comparison with NaN is
// false, so NaN would pass through unchanged.
static float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float Image::FillAmount() const {
    return Clamp01(fillAmount);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

// Starts from the whole picture and moves one edge in. A horizontal fill of 0.25 shows u from 0 to
// 0.25, or from 0.75 to 1 when fillOrigin is 1; any other origin counts as 0. Radial360 matches
// neither branch and keeps the full rectangle.
void Image::ShownRect(float& u0, float& v0, float& u1, float& v1) const {
    u0 = v0 = 0;
    u1 = v1 = 1;
    if (imageType != ImageType::Filled)
        return;
    float f = FillAmount();
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == 1)
            u0 = 1 - f;
        else
            u1 = f;
    } else if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == 1)
            v0 = 1 - f;
        else
            v1 = f;
    }
}

// Its scene-file name: fields and operations scenes may set and bind.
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
