#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

/// Keeps its object at an edge or corner of the play area, inside the screen's safe area and above the banner
/// strip, whatever the screen's shape; it follows the screen when its size changes.
///
/// A button anchored this way keeps `minDp` across (its rectangle grows on a screen where the scene's size would
/// be smaller); a reference point anchored this way (a panel's shown or hidden place) takes the objects resting on
/// it (`carry`) along when it moves.
class EdgeAnchor final : public ComponentT<EdgeAnchor> {
public:
    static constexpr const char* kTypeName = "EdgeAnchor";

    /// Where: -1 the left or bottom edge, 1 the right or top edge, 0 the centre of the view.
    Vec2 corner{-1, 1};
    /// World units added to that point (a left corner takes a positive x to come inwards).
    Vec2 offset{0, 0};
    /// The bottom edge is this many dp above the screen's bottom: the banner strip and a gap above it.
    float bannerDp = 58;
    /// Smallest size a finger needs, in dp (the short screen side is 360 dp); 0 leaves the rectangle alone.
    float minDp = 0;
    /// The object's rectangle (at full size) is kept inside the safe area and above the banner strip, `marginDp`
    /// from their edges: a control placed by the scene stays where it was laid out while it fits.
    bool keepInside = false;
    /// Gap kept from the edges, in dp.
    float marginDp = 8;
    /// Objects resting on this point: when it moves, each of them still standing where it was moves along.
    std::vector<Handle<GameObject>> carry;
    /// The object whose rectangle (its RectSize at its scale) `keepInside` keeps inside, when not this one (a
    /// panel's shown place keeps the panel inside, at whatever size FingerSize gave it).
    Handle<GameObject> sizeOf;
    /// An area to stay clear of (an object with a RectSize, e.g. the title's place): when the object's rectangle
    /// at `offset` would cut into it deeper than `marginDp`, the object goes to `crowdedOffset` instead (a
    /// switch beside another one stacks under it on a screen where big fingers leave no room beside the title).
    Handle<GameObject> clearOf;
    Vec2 crowdedOffset{0, 0};
    /// When crowded, it also stays below this object's rectangle (the switch it stacks under), `marginDp` apart.
    Handle<GameObject> stackUnder;

    /// Where the anchor puts its object on this screen now (world).
    Vec3 Target() const;
    /// Puts the object there now.
    void Place();

    void Start() override;
    void Update() override { Place(); }

private:
    Vec2 GrownSize() const;
    Vec3 TargetAt(Vec2 from) const;
    Vec2 HalfSize() const;
    Vec2 designSize_{};
    bool sized_ = false;
};

/// Scales its object (a panel of buttons) so that its smallest button, `smallest` world units across at the
/// scene's scale, is at least `minDp` on this screen; never below the scene's scale.
class FingerSize final : public ComponentT<FingerSize> {
public:
    static constexpr const char* kTypeName = "FingerSize";

    float smallest = 1;
    float minDp = 48;
    /// Share of the view's height its rectangle (RectSize) may grow to at most, even if its buttons stay below
    /// `minDp` then (a tall column of buttons on a landscape window); 0: no bound.
    float mostOfHeight = 0;

    void Start() override;
    void Update() override;

private:
    Vec3 designScale_{1, 1, 1};
};

/// One dp in world units on this screen through the main camera (0 without one).
float DpInWorld();

} // namespace engine
