#include "shell/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

using engine::ScrollView;

namespace {
// a read-back position this close to a half is taken as the half
constexpr double kHalfTolerance = 1e-4;
// with fewer items than this a step spans the whole strip
constexpr int kMinItemsForSteps = 3;
} // namespace

int ScrollRectSnap::RoundHalfEven(double value) {
    double low = std::floor(value);
    double frac = value - low;
    if (std::fabs(frac - 0.5) < kHalfTolerance) {
        int l = int(low);
        return l % 2 == 0 ? l : l + 1;
    }
    return int(std::lround(value));
}

void ScrollRectSnap::Start() {
    if (!scrollRect.Get())
        scrollRect = gameObject().Get<ScrollView>();
    ScrollView* view = scrollRect.Get();
    if (!view)
        return;
    // the view stops where the finger leaves it; only the snap moves it afterwards
    view->inertia = false;
    engine::Handle<ScrollRectSnap> self = this;
    beginId_ = view->onBeginDrag.AddListener([self] {
        if (auto* s = self.Get(); s && s->tweener.IsActive())
            s->tweener.Kill();
    });
    endId_ = view->onEndDrag.AddListener([self] {
        if (auto* s = self.Get())
            s->SnapToNearestItem();
    });
}

void ScrollRectSnap::OnDestroy() {
    if (ScrollView* view = scrollRect.Get()) {
        view->onBeginDrag.RemoveListener(beginId_);
        view->onEndDrag.RemoveListener(endId_);
    }
    tweener.Kill();
}

bool ScrollRectSnap::Horizontal() const {
    const ScrollView* view = scrollRect.Get();
    return view && view->horizontal;
}

float ScrollRectSnap::ScrollValue() const {
    const ScrollView* view = scrollRect.Get();
    if (!view)
        return 0;
    return Horizontal() ? view->HorizontalNormalizedPosition() : view->VerticalNormalizedPosition();
}

void ScrollRectSnap::SetScrollValue(float value) {
    ScrollView* view = scrollRect.Get();
    if (!view)
        return;
    Horizontal() ? view->SetHorizontalNormalizedPosition(value) : view->SetVerticalNormalizedPosition(value);
}

bool ScrollRectSnap::Begin(int& count, float& step, float& current) {
    ScrollView* view = scrollRect.Get();
    engine::GameObject* content = view ? view->content.Get() : nullptr;
    count = content ? content->ChildCount() : 0;
    if (count == 0)
        return false; // an empty strip has no item to name
    step = count < kMinItemsForSteps ? 1.0f : 1.0f / float(count - 1);
    current = std::clamp(step * float(RoundHalfEven(double(ScrollValue()) / step)), 0.0f, 1.0f);
    return true;
}

void ScrollRectSnap::SnapToNearestItem() {
    int count;
    float step, current;
    if (Begin(count, step, current))
        Finish(count, current);
}

void ScrollRectSnap::SnapToItem(bool snapToRight) {
    int count;
    float step, current;
    if (!Begin(count, step, current))
        return;
    // every item is already in sight: the arrows have nowhere to go, and the label stays with the view
    ScrollView* view = scrollRect.Get();
    if (!(Horizontal() ? view->CanScrollHorizontally() : view->CanScrollVertically()))
        return;
    float target = snapToRight ? std::min(current + step, 1.0f) : std::max(current - step, 0.0f);
    Finish(count, target);
}

void ScrollRectSnap::Finish(int count, float target) {
    ScrollView* view = scrollRect.Get();
    // a glide already under way is left to run; the newer one sets the final place
    // an older glide may outlive this component when only the view stays: it then stops quietly
    engine::Handle<ScrollRectSnap> self = this;
    tweener = engine::Tweens::Value<float>(
                  view, [self] { return self.Get() ? self.Get()->ScrollValue() : 0.0f; },
                  [self](float v) {
                      if (auto* s = self.Get())
                          s->SetScrollValue(v);
                  },
                  target, time)
                  .Ease(ease);
    // the item is known as soon as the glide starts
    int index = RoundHalfEven(double(target) * double(count - 1));
    OnItemCentered.Invoke(engine::BindValue{index});
    if (engine::Text* label = cakeText.Get())
        label->SetText(DollOrCake + " " + std::to_string(index + 1));
}

namespace {
engine::Registration<ScrollRectSnap> scrollRectSnap([](auto& r) {
    r.Field("OnItemCentered", &ScrollRectSnap::OnItemCentered)
        .Field("time", &ScrollRectSnap::time)
        .Field("cakeText", &ScrollRectSnap::cakeText)
        .Field("scrollRect", &ScrollRectSnap::scrollRect)
        .Field("DollOrCake", &ScrollRectSnap::DollOrCake);
    r.Op("SnapToRight", &ScrollRectSnap::SnapToRight)
        .Op("SnapToLeft", &ScrollRectSnap::SnapToLeft)
        .Op("SnapToNearestItem", &ScrollRectSnap::SnapToNearestItem);
});
} // namespace
