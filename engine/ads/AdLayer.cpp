#include "engine/ads/AdLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/AdSimulator.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
using Rect = AdSimulator::Rect;

constexpr Color kInk{0.357f, 0.227f, 0.161f, 1};  // the house outline, #5B3A29
constexpr Color kBarFill{0.95f, 0.65f, 0.77f, 1}; // the rewarded pink
constexpr float kCardAspect = 600.0f / 840.0f;    // card.svg
constexpr float kCardShare = 0.82f;               // of the screen's width or height, whichever is tighter
constexpr float kBackdropLighten = 0.55f;         // the screen behind the card: the network colour, paler
constexpr float kBannerTextShare = 0.40f;         // label height against the banner's height
constexpr char kTestAd[] = "Test Ad";
constexpr char kContinueToApp[] = "Continue to app";

// Runs round the box from the bottom left: bottom right, top right, top left. Sprite and Fill both
// pass their corners on in this order.
void Corners(const Rect& r, Vec2 (&c)[4]) {
    c[0] = {r.x, r.y};
    c[1] = {r.x + r.w, r.y};
    c[2] = {r.x + r.w, r.y + r.h};
    c[3] = {r.x, r.y + r.h};
}

void Sprite(Renderer& r, const char* name, const Rect& box, Color tint = {1, 1, 1, 1}) {
    Vec2 c[4];
    Corners(box, c);
    r.DrawSprite(name, c, tint, false, false);
}

void Fill(Renderer& r, const Rect& box, Color color) {
    Vec2 c[4];
    Corners(box, c);
    r.DrawRect(c, color);
}

void Label(Renderer& r, std::string_view text, const Rect& box, float lineHeight, TextAlign align) {
    r.DrawText(text, Affine2{}, {box.x, box.y}, {box.w, box.h}, lineHeight, align, 1, kInk);
}

// Takes dx off both the left and right and dy off both the top and bottom, so the centre stays
// put.
Rect Inset(const Rect& r, float dx, float dy) {
    return {r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
}

/// A square of side `side` centred on (cx, cy).
Rect Square(float cx, float cy, float side) {
    return {cx - side * 0.5f, cy - side * 0.5f, side, side};
}

void DrawBanner(Renderer& r, const AdSimulator::ViewState& v, int sw, int sh) {
    Rect box = AdSimulator::ViewRect(v, sw, sh);
    Color tint = AdSimulator::NetworkColor(v.network);
    // Taller than half its width means the stacked layout: 300 x 250 gives 250 > 150 and is a
    // rectangle, 320 x 50 gives 50 > 160 and stays a strip.
    bool rectangle = v.size.height > v.size.width / 2;
    if (!rectangle) {
        Sprite(r, "ads/banner", box, tint);
        float text = box.h * kBannerTextShare;
        // Both labels share this one box, one aligned to each end; the inset keeps them off the
        // strip's ends.
        Rect inner = Inset(box, box.h * 0.45f, 0);
        Label(r, kTestAd, inner, text, TextAlign::Left);
        Label(r, AdSimulator::NetworkLabel(v.network), inner, text, TextAlign::Right);
        return;
    }
    Sprite(r, "ads/mrec", box, tint);
    float text = box.h * 0.13f;
    Rect top{box.x, box.y + box.h * 0.72f, box.w, box.h * 0.22f};
    Label(r, kTestAd, top, text, TextAlign::Center);
    Rect bottom{box.x, box.y + box.h * 0.04f, box.w, box.h * 0.18f};
    Label(r, AdSimulator::NetworkLabel(v.network), bottom, text * 0.8f, TextAlign::Center);
    Sprite(r, "ads/cupcake", Square(box.x + box.w * 0.5f, box.y + box.h * 0.45f, box.h * 0.5f));
}

void DrawFullScreen(Renderer& r, const AdSimulator& ads, int sw, int sh) {
    const auto& s = *ads.OnScreen();
    Color tint = AdSimulator::NetworkColor(s.network);
    Color back{tint.r + (1 - tint.r) * kBackdropLighten, tint.g + (1 - tint.g) * kBackdropLighten,
               tint.b + (1 - tint.b) * kBackdropLighten, 1};
    Fill(r, {0, 0, float(sw), float(sh)}, back);

    float cardW = std::min(float(sw) * kCardShare, float(sh) * kCardShare * kCardAspect);
    float cardH = cardW / kCardAspect;
    Rect card{(float(sw) - cardW) * 0.5f, (float(sh) - cardH) * 0.5f, cardW, cardH};
    Sprite(r, "ads/card", card, tint);

    float big = cardH * 0.085f;
    Label(r, kTestAd, {card.x, card.y + cardH * 0.80f, cardW, cardH * 0.14f}, big, TextAlign::Center);
    Label(r, AdSimulator::NetworkLabel(s.network), {card.x, card.y + cardH * 0.70f, cardW, cardH * 0.10f}, big * 0.7f,
          TextAlign::Center);

    float motif = cardW * 0.55f;
    float cx = card.x + cardW * 0.5f, cy = card.y + cardH * 0.42f;
    if (s.format == AdSimulator::Format::Rewarded) {
        Sprite(r, s.rewardGiven ? "ads/gift" : "ads/play", Square(cx, cy, motif));
        // the countdown: a bar that empties as the video plays, and the seconds left beside it
        double left = ads.VideoRemaining();
        float share = ads.videoLength > 0 ? float(left / ads.videoLength) : 0;
        Rect frame{card.x + cardW * 0.12f, card.y + cardH * 0.08f, cardW * 0.62f, cardH * 0.06f};
        Sprite(r, "ads/bar", frame);
        Rect inner = Inset(frame, frame.h * 0.22f, frame.h * 0.22f);
        if (share > 0)
            Fill(r, {inner.x, inner.y, inner.w * share, inner.h}, kBarFill);
        char seconds[8];
        int n = std::snprintf(seconds, sizeof seconds, "%d", int(std::ceil(left)));
        Label(r, std::string_view(seconds, size_t(std::max(0, n))),
              {frame.x + frame.w, frame.y - frame.h * 0.5f, cardW * 0.14f, frame.h * 2}, frame.h * 1.2f,
              TextAlign::Center);
    } else {
        Sprite(r, "ads/cupcake", Square(cx, cy, motif));
    }
    if (s.format == AdSimulator::Format::AppOpen) {
        // an app-open ad always offers the way back to the game, from its first frame
        Rect pill = AdSimulator::ContinueButtonRect(sw, sh);
        Sprite(r, "ads/continue", pill);
        Rect text{pill.x + pill.w * 0.08f, pill.y + pill.h * 0.12f, pill.w * 0.76f, pill.h * 0.76f};
        Label(r, kContinueToApp, text, pill.h * 0.36f, TextAlign::Center);
    }
    if (ads.CloseButtonShown()) {
        Rect close = AdSimulator::CloseButtonRect(sw, sh);
        Sprite(r, "ads/close", close);
    }
    if (ads.Asking()) {
        // closing a video early gives up its star: the card dims and two pictures ask, stay (play on, the star)
        // or leave (out of the door, the star crossed out)
        Fill(r, {0, 0, float(sw), float(sh)}, {kInk.r, kInk.g, kInk.b, 0.55f});
        Sprite(r, "ads/stay", AdSimulator::StayButtonRect(sw, sh));
        Sprite(r, "ads/leave", AdSimulator::LeaveButtonRect(sw, sh));
    }
}
} // namespace

void AdLayer::Draw(Renderer& r, const AdSimulator& ads, int sw, int sh) {
    for (int i = 0; i < ads.ViewCount(); ++i)
        if (const auto& v = ads.ViewAt(i); v.Visible())
            DrawBanner(r, v, sw, sh);
    // Comes after the banners so that its opaque backdrop covers them.
    if (ads.FullScreenUp())
        DrawFullScreen(r, ads, sw, sh);
}

} // namespace engine
