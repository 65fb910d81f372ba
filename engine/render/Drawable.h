#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Renderer;
class DrawList;

/// Where a drawn thing goes: the sprite layer, or the interface above it (left out of photos).
enum class DrawLayer : uint8_t { Sprites = 0, Interface = 1 };

/// What a component beside a drawn one changes in how it is drawn, a bit each; the drawn one reads the
/// component itself when its bit is set.
enum DrawEffect : uint8_t { kOverlaid = 1, kGrayed = 2, kMasked = 4, kBackdrop = 8 };

/// A component the renderer draws, or one that changes how its object's other components are drawn.
///
/// Every frame the renderer walks the active objects in tree order and asks each drawable component of an object
/// (enabled or not, in the order they were added) to Collect itself into the draw list; the list is sorted by
/// layer, then sorting order, then tree order, and each item's Draw runs with the effects its object's
/// components put on it.
class Drawable {
public:
    /// Puts what this component draws (if anything) and what it changes for its object into the list.
    virtual void Collect(DrawList& list) = 0;
    /// Draws one item it put into the list; `effects` are the DrawEffect bits of its object.
    virtual void Draw(Renderer&, uint8_t /*effects*/) {}

protected:
    ~Drawable() = default;
};

/// Base for drawable components: a component that is its own Drawable.
template <class Derived> class DrawnComponentT : public ComponentT<Derived>, public Drawable {
public:
    Drawable* AsDrawable() override { return this; }
};

/// What one frame draws, filled by the drawable components object by object.
class DrawList {
public:
    /// Draws `what` in the layer at this sorting order (ties go by tree order).
    void Add(Drawable& what, DrawLayer layer, int order) { items_.push_back({int(layer), order, -1, 0, false, &what}); }
    /// Draws `what` in the layer at its object's sorting order (see SetObjectOrder; 0 when none is given).
    void AddAtObjectOrder(Drawable& what, DrawLayer layer) { items_.push_back({int(layer), 0, -1, 0, true, &what}); }
    /// Adds DrawEffect bits to everything its object draws.
    void AddEffects(uint8_t effects) { effects_ |= effects; }
    /// The object's sorting order, for what is drawn at it: the first one given counts.
    void SetObjectOrder(int order) {
        if (!hasOrder_)
            order_ = order, hasOrder_ = true;
    }
    /// True for the first component of an object that asks: it decides whether the object's children are clipped.
    bool TakeClip() { return !clipTaken_ && (clipTaken_ = true); }
    /// The object's children draw only inside this world box (and inside any box around it).
    void ClipChildren(float left, float bottom, float right, float top) {
        clip_[0] = left, clip_[1] = bottom, clip_[2] = right, clip_[3] = top;
        hasClip_ = true;
    }
    /// The object and its children draw over the whole view, beside a narrowed play area too.
    void DrawOverWholeView() { wholeView_ = true; }

private:
    friend class Renderer;
    struct Item {
        int layer;
        int order;
        int clip;        ///< the renderer's clip rectangle, -1 for none
        uint8_t effects; ///< DrawEffect bits of its object
        bool atObjectOrder;
        Drawable* drawable;
    };
    /// Starts an object; returns the index of its first item.
    size_t BeginObject() {
        effects_ = 0;
        hasOrder_ = clipTaken_ = hasClip_ = wholeView_ = false;
        return items_.size();
    }
    std::vector<Item> items_; ///< in tree order
    // the object being collected
    uint8_t effects_ = 0;
    int order_ = 0;
    bool hasOrder_ = false, clipTaken_ = false, hasClip_ = false, wholeView_ = false;
    float clip_[4] = {}; ///< left, bottom, right, top
};

} // namespace engine
