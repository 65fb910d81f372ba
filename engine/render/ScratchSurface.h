#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/ScratchMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

/// Which way rubbing changes a card.
///
/// Erase: the picture shows at first and rubbing wipes it away; the covered share runs down towards 0.
/// Paint: nothing shows at first and rubbing paints the picture on; the covered share runs up towards 1.
/// Reveal: nothing shows at first and rubbing brings the picture out where it went; the covered share (of the
/// part still to rub) runs down towards 0, and Clear shows the whole picture.
enum class ScratchMode { Erase, Paint, Reveal };

/// True when the card's covered share runs down as it is rubbed (Erase, Reveal), false when it runs up (Paint).
constexpr bool RunsDown(ScratchMode m) {
    return m != ScratchMode::Paint;
}

/// The rubbable card: a mask over the picture of the sprite renderer on its object.
///
/// The covered share counts only the texels where the picture is opaque (when its shape is known), so a round
/// or pointed picture is finished by rubbing where it can be seen. progressChanged carries the covered share
/// whenever it changes.
class ScratchCard : public DrawnComponentT<ScratchCard> {
public:
    static constexpr const char* kTypeName = "ScratchCard";

    /// Size of the card in world units; 0 takes the sprite renderer's size.
    Vec2 size{0, 0};
    /// The largest mask side in texels, twice the finest card the game has (a scene asking for more is refused).
    static constexpr int kMaxMaskTexels = 4096;
    /// Mask resolution in texels.
    int maskWidth = 256;
    int maskHeight = 256; ///< see maskWidth
    /// Brush radius in world units.
    float brushRadius = 0.35f;
    ScratchMode mode = ScratchMode::Erase; ///< rubbing away, painting on or bringing out
    /// Count only the texels where the picture is opaque; off: every texel of the card counts.
    bool opaqueOnly = true;
    /// Rubbing reaches this card only while on (and its manager's switch is on too).
    bool inputEnabled = true;

    /// Raised with the covered share, 0 to 1, each time it changes.
    Event<float> progressChanged;

    /// Bares the whole card at once.
    void Clear();
    /// Covers the whole card at once.
    void Fill();
    /// Brings the mask back to its starting state (covered for Erase and Reveal, bare for Paint).
    void ResetMask();
    /// Covered share of the card, 0 to 1.
    float Progress();

    /// One brush dab at a world point. Returns texels changed.
    int RubAt(Vec2 world);
    /// Dabs along a stroke so fast pointer moves leave no gaps. Returns texels changed.
    int RubLine(Vec2 fromWorld, Vec2 toWorld);
    /// True when the world point lies on the card.
    bool Contains(Vec2 world) const;

    /// The mask, allocated on first use; a change of resolution starts it afresh, a change of picture re-reads
    /// which texels count.
    ScratchMask& Mask();
    /// Size in world units as drawn (own size, else the sprite renderer's).
    Vec2 WorldSize() const;

    ScratchCard() = default;
    /// A copy takes the mask but none of the listeners.
    ScratchCard(const ScratchCard& o);

    /// Reads the picture's shape early, so the first stroke does not wait for it.
    void Start() override { Mask(); }
    /// The sprite renderer on its object draws through the mask.
    void Collect(DrawList& list) override { list.AddEffects(kMasked); }

private:
    /// World point to texel coordinates; also the brush radii in texels.
    Vec2 ToTexel(Vec2 world, float& rx, float& ry) const;
    void Notify(int changed);
    /// Scaled to nothing: no point lies on it.
    bool Flat() const;
    /// Re-reads which texels count when the picture, its flip or opaqueOnly changed.
    void UpdateShape();
    ScratchMask mask_;
    ScratchMode maskMode_ = ScratchMode::Erase;
    std::string shapeOf_; ///< picture whose shape the mask counts by ("" none yet); flips and switch below
    uint8_t shapeFlags_ = 0xff;
};

/// The scratch surface's manager: an input switch, the card and the picture the card shows.
///
/// While both switches are on and the primary pointer is held over the card, the pointer rubs it.
class ScratchSurface : public ComponentT<ScratchSurface> {
public:
    static constexpr const char* kTypeName = "ScratchSurface";

    /// Rubbing reaches the card only while on.
    bool inputEnabled = true;
    /// The card object whose picture is shown (its sprite renderer); empty: the first child.
    Handle<GameObject> cardObject;
    /// The picture the card shows; when set it goes onto the card object's sprite renderer.
    SpriteRef surfaceSprite;

    /// The scratch card on the first child (or on cardObject), or null.
    ScratchCard* Card() const;
    /// Sets the surface picture and puts it on the card object at once.
    void SetSurfaceSprite(const SpriteRef& sprite);
    /// Feeds one frame of pointer state: rubs from the last held point to this one while held on the card.
    void FeedPointer(bool held, Vec2 world);

    void Update() override;

private:
    GameObject* CardObject() const;
    bool wasHeld_ = false;
    bool strokeBlocked_ = false;
    Vec2 lastPoint_{};
};

} // namespace engine
