#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/Callbacks.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

/// Turns a scroll view of equally spaced items into a paged carousel: a released drag glides to the nearest
/// item, the two arrows step one item, and the label under the view reads the word and the item's number
/// ("Cake 3"). Sits on the scroll view's own object.
class ScrollRectSnap : public engine::ComponentT<ScrollRectSnap> {
public:
    static constexpr const char* kTypeName = "ScrollRectSnap";

    /// Raised at every snap with the index of the item that will be centred.
    engine::Callbacks OnItemCentered;
    float time = 1; ///< seconds a glide takes
    engine::Ease ease = engine::Ease::OutExpo;
    engine::Handle<engine::Text> cakeText;         ///< shows the word and the item number
    engine::Handle<engine::ScrollView> scrollRect; ///< empty: the scroll view on this object
    engine::Tween tweener;                         ///< the glide under way, stopped by a new drag
    std::string DollOrCake;                        ///< the word before the number

    /// Steps one item towards the last (arrow control).
    void SnapToRight() { SnapToItem(true); }
    /// Steps one item towards the first (arrow control).
    void SnapToLeft() { SnapToItem(false); }
    /// Glides to the item nearest to the current position.
    void SnapToNearestItem();

    /// Nearest integer, an exact half going to the even one (2.5 gives 2, 3.5 gives 4). Positions read back
    /// from the content's place carry float noise, so a value within a hair of a half counts as the half.
    static int RoundHalfEven(double value);

    void Start() override;
    void OnDestroy() override;

private:
    void SnapToItem(bool snapToRight);
    /// Common start of both snaps: false when there is nothing to snap (no view or no items).
    bool Begin(int& count, float& step, float& current);
    /// Common end: glide to `target`, then name the item.
    void Finish(int count, float target);
    float ScrollValue() const;
    void SetScrollValue(float value);
    bool Horizontal() const;

    uint64_t beginId_ = 0, endId_ = 0;
};
