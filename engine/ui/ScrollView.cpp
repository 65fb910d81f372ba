/*
 * Slides a content object within a viewport, by pointer drag, by glide or by normalized position.
 * A drag runs BeginDrag, Drag and EndDrag; each Drag moves the content and updates a smoothed
 * velocity, which Update uses up after release. Drags and glides both go through MoveContent,
 * which limits them to the scroll range and reports how far the content really went. Rectangles
 * are measured afresh on each call, so changes of size need no notice.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectSize.h"

namespace engine {

namespace {
float Comp(Vec3 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

Bounds ElementBounds(const GameObject& obj) {
    Vec2 size, pivot;
    ElementRect(obj, size, pivot);
    return WorldRectBounds(obj, size, pivot);
}
} // namespace

GameObject* ScrollView::Viewport() const {
    if (auto* v = viewport.Get())
        return v;
    return &gameObject();
}

float ScrollView::Range(int axis) const {
    GameObject* c = content.Get();
    if (!c)
        return 0;
    // Negative when the content is shorter than the viewport, so callers compare it with a small
    // positive threshold.
    return Comp(ElementBounds(*c).Size(), axis) - Comp(ElementBounds(*Viewport()).Size(), axis);
}

float ScrollView::Normalized(int axis) const {
    GameObject* c = content.Get();
    if (!c)
        return 0;
    Bounds view = ElementBounds(*Viewport()), cont = ElementBounds(*c);
    float range = Comp(cont.Size(), axis) - Comp(view.Size(), axis);
    if (range <= 1e-6f)
        return 0;
    // With a viewport starting at 0 and 4 long, and content 10 long starting at -3, the range is 6
    // and the position 3 / 6 = 0.5.
    return (Comp(view.Min(), axis) - Comp(cont.Min(), axis)) / range;
}

void ScrollView::SetNormalized(int axis, float value) {
    GameObject* c = content.Get();
    // NaN must be turned away here, as clamp would let it through into the object's position.
    if (!c || std::isnan(value))
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    Bounds view = ElementBounds(*Viewport()), cont = ElementBounds(*c);
    float range = Comp(cont.Size(), axis) - Comp(view.Size(), axis);
    if (range <= 1e-6f)
        return;
    // The inverse of Normalized: with the viewport starting at 0, range 6 and value 0.5, the
    // content must start at -3. If it starts at -1 now, the shift is -2.
    float wantMin = Comp(view.Min(), axis) - value * range;
    float shift = wantMin - Comp(cont.Min(), axis);
    if (shift == 0)
        return;
    Vec3 p = c->Position();
    (axis == 0 ? p.x : p.y) += shift;
    c->SetPosition(p);
    onValueChanged.Invoke();
}

float ScrollView::HorizontalNormalizedPosition() const {
    return Normalized(0);
}
void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(0, value);
}
float ScrollView::VerticalNormalizedPosition() const {
    return Normalized(1);
}
void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalized(1, value);
}

Vec2 ScrollView::MoveContent(Vec2 delta) {
    GameObject* c = content.Get();
    if (!c)
        return {};
    Bounds view = ElementBounds(*Viewport()), cont = ElementBounds(*c);
    Vec2 applied{};
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical)
            continue;
        float d = axis == 0 ? delta.x : delta.y;
        float range = Comp(cont.Size(), axis) - Comp(view.Size(), axis);
        // Content that fits does not move. The check also keeps lo below hi, which std::clamp
        // requires.
        if (range <= 1e-6f)
            continue;
        // content min may go from view min - range (position 1) up to view min (position 0)
        float lo = Comp(view.Min(), axis) - range, hi = Comp(view.Min(), axis);
        float cur = Comp(cont.Min(), axis);
        // With limits -6 and 0, a move of -3 from -5 ends at -6 and only -1 is reported as
        // applied. Content outside the limits is pulled back in even by a zero move.
        float next = std::clamp(cur + d, lo, hi);
        (axis == 0 ? applied.x : applied.y) = next - cur;
    }
    // A move along both axes raises a single notification, and one fully held by the edges raises
    // none.
    if (applied.x != 0 || applied.y != 0) {
        c->SetPosition(c->Position() + Vec3{applied.x, applied.y, 0});
        onValueChanged.Invoke();
    }
    return applied;
}

void ScrollView::BeginDrag(Vec2 world) {
    dragging_ = true;
    lastPoint_ = world;
    // Touching a gliding view stops it, and the old speed does not leak into the new drag.
    velocity_ = {};
    lastDragTime_ = engine().time.realTime;
    onBeginDrag.Invoke();
}

void ScrollView::Drag(Vec2 world) {
    if (!dragging_)
        return;
    Vec2 moved = MoveContent(world - lastPoint_);
    // The point advances even while an edge holds the content, so the content follows at once when
    // the pointer turns back.
    lastPoint_ = world;
    double now = engine().time.realTime;
    float dt = float(now - lastDragTime_);
    lastDragTime_ = now;
    // Two calls at the same clock time would divide by zero; the velocity is then left as it was.
    if (dt > 0) {
        // smoothed so one jittery frame does not fling the view
        Vec2 v = moved * (1.0f / dt);
        // From rest, two steps at speed 10 give 8 and then 9.6. The speed comes from the distance
        // applied, so pushing against an edge builds up none.
        velocity_ = velocity_ * 0.2f + v * 0.8f;
    }
}

void ScrollView::EndDrag(Vec2 world) {
    if (!dragging_)
        return;
    // The last stretch must be applied while dragging_ is still set, since Drag ignores calls
    // outside a drag.
    Drag(world);
    dragging_ = false;
    if (!inertia)
        velocity_ = {};
    onEndDrag.Invoke();
}

void ScrollView::Update() {
    if (dragging_ || !inertia)
        return;
    if (velocity_.x == 0 && velocity_.y == 0)
        return;
    float dt = engine().time.unscaledDelta;
    Vec2 want = velocity_ * dt;
    Vec2 moved = MoveContent(want);
    // an edge stops the glide on that axis
    if (std::fabs(moved.x) < std::fabs(want.x) * 0.5f)
        velocity_.x = 0;
    // Half is a wide margin, so rounding in the applied move does not end a glide. The strict
    // comparison also keeps the speed when dt is 0.
    if (std::fabs(moved.y) < std::fabs(want.y) * 0.5f)
        velocity_.y = 0;
    // Raising the rate to dt makes the slowdown independent of frame rate: two half-second steps
    // at 0.135 multiply by about 0.367 each, 0.135 together.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // Decay alone only approaches zero, so a slow glide is cut off here to let the early return
    // above take over.
    if (velocity_.Length() < 0.01f)
        velocity_ = {};
}

namespace {

Registration<ScrollView> scrollViewRegistration([](auto& r) {
    r.Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("onBeginDrag", &ScrollView::onBeginDrag)
        .Field("onEndDrag", &ScrollView::onEndDrag)
        .Field("onValueChanged", &ScrollView::onValueChanged)
        .Op("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
        .Op("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition)
        .Op("StopMovement", &ScrollView::StopMovement);
});

} // namespace

} // namespace engine
