/*
 * Places and sizes interface objects against the main camera's safe area, with finger sizes and
 * gaps given in dp and turned into world units. Place runs from Start and on each Update: it sets
 * the rectangle's size, asks Target for a position, then moves the object and what rests on it.
 * Target tries the normal offset first and falls back to the crowded one. FingerSize scales its
 * object instead of resizing a rectangle. Both grow from the size or scale recorded in Start, so
 * Start has to come before Update.
 */
#include "engine/ui/EdgeAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectSize.h"

namespace engine {

// The 0 given without a camera makes each dp minimum and margin vanish, so sizes fall back to the
// design ones.
float DpInWorld() {
    Camera* cam = Camera::Main();
    if (!cam)
        return 0;
    const Engine& e = cam->engine();
    return AdSimulator::DpScale(e.ScreenWidth(), e.ScreenHeight()) * cam->UnitsPerPixel();
}

// Uses the grown size rather than the rectangle's current one; a `sizeOf` object with a RectSize
// replaces it, measured at its present local scale.
Vec2 EdgeAnchor::HalfSize() const {
    Vec2 half = (sized_ ? GrownSize() : Vec2{0, 0}) * 0.5f;
    if (const GameObject* other = sizeOf.Get())
        if (auto* rect = other->Get<RectSize>()) {
            Vec3 s = other->LocalScale();
            half = {rect->size.x * std::abs(s.x) * 0.5f, rect->size.y * std::abs(s.y) * 0.5f};
        }
    return half;
}

// Without a camera the present position comes back, so Place finds nothing to move. z is kept in
// either case.
Vec3 EdgeAnchor::TargetAt(Vec2 from) const {
    Vec3 at = gameObject().Position();
    Camera* cam = Camera::Main();
    if (!cam)
        return at;
    const Engine& e = engine();
    WorldRect r = cam->SafeRect();
    float u = cam->UnitsPerPixel();
    float dp = DpInWorld();
    // the banner sits on the screen's bottom edge, above the gesture bar's inset
    r.bottom = std::max(r.bottom, cam->ViewRect().bottom + float(e.safeArea.bottom) * u + bannerDp * dp);
    Vec3 c = cam->gameObject().Position();
    // Only the sign of `corner` counts: 0.5 means the right or top edge just as 1 does.
    auto along = [](float lo, float hi, float mid, float k) { return k < 0 ? lo : k > 0 ? hi : mid; };
    Vec3 want{along(r.left, r.right, c.x, corner.x) + from.x, along(r.bottom, r.top, c.y, corner.y) + from.y, at.z};
    if (keepInside) {
        Vec2 half = HalfSize();
        float m = marginDp * dp;
        // a side too narrow for it keeps it in the middle
        auto keep = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
        // With edges at 0 and 10, m 1 and half.x 2, the centre stays within 3 to 7. With half.x 6
        // the bounds cross (7 and 3) and it sits at 5.
        want.x = keep(want.x, r.left + m + half.x, r.right - m - half.x);
        want.y = keep(want.y, r.bottom + m + half.y, r.top - m - half.y);
    }
    return want;
}

Vec3 EdgeAnchor::Target() const {
    Vec3 want = TargetAt(offset);
    const GameObject* area = clearOf.Get();
    const RectSize* rect = area ? area->Get<RectSize>() : nullptr;
    if (!rect)
        return want;
    Vec2 half = HalfSize();
    Vec3 a = area->Position();
    Vec3 s = area->LocalScale();
    // Overlap along one axis is the sum of the half sizes minus the distance between centres: 2 +
    // 3 - 4 gives 1. The rectangles cut into each other only when both axes overlap, so one
    // shallow axis is enough to keep the normal place.
    float depthX = half.x + rect->size.x * std::abs(s.x) * 0.5f - std::abs(want.x - a.x);
    float depthY = half.y + rect->size.y * std::abs(s.y) * 0.5f - std::abs(want.y - a.y);
    float m = marginDp * DpInWorld();
    if (depthX <= m || depthY <= m)
        return want;
    Vec3 crowded = TargetAt(crowdedOffset);
    // Taking the minimum means this can only lower the object, so a crowded place already far
    // enough below stays as it is.
    if (const GameObject* above = stackUnder.Get())
        if (auto* r = above->Get<RectSize>())
            crowded.y = std::min(crowded.y,
                                 above->Position().y - r->size.y * std::abs(above->LocalScale().y) * 0.5f - m - half.y);
    return crowded;
}

// Grows both sides by one factor to keep the proportions: a 2 by 1 design that needs 1.5 becomes 3
// by 1.5. Starting from the design size keeps repeated calls from compounding and lets the
// rectangle shrink back when the screen changes.
Vec2 EdgeAnchor::GrownSize() const {
    if (minDp <= 0)
        return designSize_;
    float need = minDp * DpInWorld();
    float least = std::min(designSize_.x, designSize_.y);
    return least > 0 && need > least ? designSize_ * (need / least) : designSize_;
}

void EdgeAnchor::Start() {
    if (auto* rect = gameObject().Get<RectSize>()) {
        // Recorded before Place, which overwrites the rectangle's size.
        designSize_ = rect->size;
        sized_ = true;
    }
    Place();
}

void EdgeAnchor::Place() {
    if (sized_ && minDp > 0)
        if (auto* rect = gameObject().Get<RectSize>())
            rect->size = GrownSize();
    Vec3 at = gameObject().Position();
    Vec3 want = Target();
    if (want.x == at.x && want.y == at.y)
        return;
    gameObject().SetPosition(want);
    for (auto& h : carry)
        if (GameObject* o = h.Get()) {
            // Compared with the place held before the move, within 0.001 units, so an object that
            // has moved off this point is left where it is. Its own z is kept.
            Vec3 p = o->Position();
            if (std::abs(p.x - at.x) < 1e-3f && std::abs(p.y - at.y) < 1e-3f)
                o->SetPosition({want.x, want.y, p.z});
        }
}

void FingerSize::Start() {
    // Has to be read before the first Update changes the scale, or the growth would build on
    // itself.
    designScale_ = gameObject().LocalScale();
    Update();
}

void FingerSize::Update() {
    float need = minDp * DpInWorld();
    float grow = smallest > 0 && need > smallest ? need / smallest : 1.0f;
    if (mostOfHeight > 0)
        if (auto* rect = gameObject().Get<RectSize>(); rect && Camera::Main()) {
            // With a view 10 high and a share of 0.8 the bound is 8: a rectangle 6 high due to
            // grow by 1.5 would reach 9, so it grows by 8 / 6 instead. One already 9 high keeps a
            // factor of 1, since the bound does not shrink it below its design scale.
            float tallest = Camera::Main()->ViewRect().Height() * mostOfHeight;
            float tall = rect->size.y * std::abs(designScale_.y);
            if (tall > 0 && tall * grow > tallest)
                grow = std::max(1.0f, tallest / tall);
        }
    Vec3 want = designScale_ * grow;
    if (want.x != gameObject().LocalScale().x || want.y != gameObject().LocalScale().y)
        gameObject().SetLocalScale(want);
}

namespace {
Registration<FingerSize> fingerSize([](auto& r) {
    r.Field("smallest", &FingerSize::smallest)
        .Field("minDp", &FingerSize::minDp)
        .Field("mostOfHeight", &FingerSize::mostOfHeight);
});
Registration<EdgeAnchor> reg([](auto& r) {
    r.Field("corner", &EdgeAnchor::corner)
        .Field("offset", &EdgeAnchor::offset)
        .Field("bannerDp", &EdgeAnchor::bannerDp)
        .Field("minDp", &EdgeAnchor::minDp)
        .Field("keepInside", &EdgeAnchor::keepInside)
        .Field("marginDp", &EdgeAnchor::marginDp)
        .Field("carry", &EdgeAnchor::carry)
        .Field("sizeOf", &EdgeAnchor::sizeOf)
        .Field("clearOf", &EdgeAnchor::clearOf)
        .Field("crowdedOffset", &EdgeAnchor::crowdedOffset)
        .Field("stackUnder", &EdgeAnchor::stackUnder);
});
} // namespace

} // namespace engine
