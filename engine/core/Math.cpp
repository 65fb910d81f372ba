/*
 * Parses hex colours and builds and inverts the 2D matrices that object transforms rest on.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace engine {

static int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#')
        return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8)
        return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return false;
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, stored as about 0.502. The output
        // is written only after all digits parse, so a failure leaves it untouched.
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f)
        return {0, 0, 0, 0, 0, 0};
    float id = 1.0f / det;
    Affine2 r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::Compose(Vec3 position, Vec3 euler, Vec3 scale) {
    // A turn about y narrows the width: scale 2 at 60 degrees gives 1, and at 180 degrees it gives
    // -2, a mirror image.
    float sx = scale.x * std::cos(euler.y * kDegToRad);
    float sy = scale.y * std::cos(euler.x * kDegToRad);
    float rz = euler.z * kDegToRad;
    float cs = std::cos(rz), sn = std::sin(rz);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, position.x, position.y};
}

} // namespace engine
