#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

static float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float Image::FillAmount() const {
    return Clamp01(fillAmount);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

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

} // namespace engine
