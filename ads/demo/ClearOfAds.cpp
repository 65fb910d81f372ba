/*
 * Shrinks and shifts a set of cards into the part of the screen that the visible ad views leave
 * free. Start records each card's authored position and scale. Update gets the free band in world
 * units and works out each card afresh from those records, so changes do not pile up from frame to
 * frame.
 */
#include "ads/demo/ClearOfAds.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

std::pair<float, float> ClearOfAds::FreeBand(float marginDp) {
    engine::Engine& e = engine::Engine::Get();
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam)
        return {0, 0};
    const int sw = e.ScreenWidth(), sh = e.ScreenHeight();
    const engine::AdSimulator& ads = e.ads;
    float margin = marginDp * engine::AdSimulator::DpScale(sw, sh);
    // pixels covered from the top and from the bottom edge by the banners and rectangles on screen
    float fromTop = 0, fromBottom = 0;
    for (int i = 0; i < ads.ViewCount(); ++i) {
        const auto& v = ads.ViewAt(i);
        if (!v.Visible())
            continue;
        auto r = engine::AdSimulator::ViewRect(v, sw, sh);
        // Pixel y runs upwards from the bottom. On a screen 2000 high, a view at y 1800 and 200
        // high has its centre at 1900, so it covers the top 200 pixels plus the margin.
        if (r.y + r.h * 0.5f >= float(sh) * 0.5f)
            fromTop = std::max(fromTop, float(sh) - r.y + margin);
        else
            fromBottom = std::max(fromBottom, r.y + r.h + margin);
    }
    float bottom = cam->ScreenToPlanePoint({0, fromBottom}).y;
    float top = cam->ScreenToPlanePoint({0, float(sh) - fromTop}).y;
    return {bottom, top};
}

void ClearOfAds::Start() {
    for (const auto& c : cards) {
        engine::GameObject* o = c.Get();
        // An empty handle still gets an entry, which keeps the indices in step with cards.
        laidOut_.push_back(o ? o->LocalPosition() : engine::Vec3{});
        scale_.push_back(o ? o->LocalScale() : engine::Vec3{1, 1, 1});
    }
}

void ClearOfAds::Update() {
    if (laidOut_.size() != cards.size())
        return;
    auto [bottom, top] = FreeBand(marginDp);
    const float height = contentTop - contentBottom;
    // the cards move no more than they must; when they no longer fit they shrink to fill the free band
    const float s = std::clamp((top - bottom) / height, 0.05f, 1.0f);
    float dy = 0;
    // With the default extent of 22.5, a free band from -10.3 to 7.7 is 18 high, so s is 0.8. The
    // top edge moves to 7.7 and the bottom edge lands on 7.7 - 22.5 * 0.8 = -10.3.
    if (s < 1) {
        dy = top - contentTop;
    } else {
        if (contentBottom < bottom)
            dy = bottom - contentBottom;
        if (contentTop + dy > top)
            dy = top - contentTop;
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        engine::GameObject* o = cards[i].Get();
        if (!o)
            continue;
        engine::Vec3 p = laidOut_[i];
        o->SetLocalPosition({p.x * s, contentTop + dy + (p.y - contentTop) * s, p.z});
        o->SetLocalScale({scale_[i].x * s, scale_[i].y * s, scale_[i].z});
    }
}

namespace {
engine::Registration<ClearOfAds> clearOfAds([](auto& r) {
    r.Field("cards", &ClearOfAds::cards)
        .Field("contentTop", &ClearOfAds::contentTop)
        .Field("contentBottom", &ClearOfAds::contentBottom)
        .Field("marginDp", &ClearOfAds::marginDp);
});
} // namespace

} // namespace OrvaneStudio
