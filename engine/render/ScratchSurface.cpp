/*
 * Turns pointer input into dabs on a card's coverage mask and reports the covered share as it
 * changes. Each frame the manager looks up its card, tests the input switches and passes world
 * points on, a single dab for a new stroke and a line for one that goes on. The card first brings
 * its mask up to date with its public fields, then converts world units to texels, dabs and raises
 * the event. That order matters, because the conversion reads the mask's current size.
 */
#include "engine/render/ScratchSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

template <> struct engine::EnumNames<engine::ScratchMode> {
    static constexpr engine::EnumName<engine::ScratchMode> kNames[] = {{engine::ScratchMode::Erase, "Erase"},
                                                                       {engine::ScratchMode::Paint, "Paint"},
                                                                       {engine::ScratchMode::Reveal, "Reveal"}};
};

namespace engine {

// --- card -------------------------------------------------------------------

ScratchCard::ScratchCard(const ScratchCard& o)
    : DrawnComponentT<ScratchCard>(o), size(o.size), maskWidth(o.maskWidth), maskHeight(o.maskHeight),
      brushRadius(o.brushRadius), mode(o.mode), opaqueOnly(o.opaqueOnly), inputEnabled(o.inputEnabled), mask_(o.mask_),
      maskMode_(o.maskMode_), shapeOf_(o.shapeOf_), shapeFlags_(o.shapeFlags_) {}

// The size and mode fields are public and can change without a call, so the staleness check is
// made here on each access. Sizes are compared after clamping: a maskWidth of 0 matches the
// 1-texel mask it produced, where comparing the raw value would reset the mask on each call and
// lose the strokes.
ScratchMask& ScratchCard::Mask() {
    if (mask_.Width() != std::clamp(maskWidth, 1, kMaxMaskTexels) ||
        mask_.Height() != std::clamp(maskHeight, 1, kMaxMaskTexels) || maskMode_ != mode)
        ResetMask();
    UpdateShape();
    return mask_;
}

void ScratchCard::ResetMask() {
    mask_.Resize(std::clamp(maskWidth, 1, kMaxMaskTexels), std::clamp(maskHeight, 1, kMaxMaskTexels),
                 mode != ScratchMode::Paint);
    maskMode_ = mode;
    shapeOf_.clear();
    // UpdateShape builds its flags from bits 0 to 2 only, so 0xff never matches them and the call
    // below samples the shape afresh at the new resolution.
    shapeFlags_ = 0xff;
    UpdateShape();
}

void ScratchCard::UpdateShape() {
    const SpriteRenderer* sr = gameObject().Get<SpriteRenderer>();
    const std::string& picture = sr && opaqueOnly ? sr->sprite.name : std::string();
    // Packs the switches that alter the result into one byte to compare: flipX with opaqueOnly
    // gives 1 | 4 = 5.
    uint8_t flags = uint8_t((sr && sr->flipX ? 1 : 0) | (sr && sr->flipY ? 2 : 0) | (opaqueOnly ? 4 : 0));
    if (picture == shapeOf_ && flags == shapeFlags_)
        return;
    shapeOf_ = picture;
    shapeFlags_ = flags;
    std::vector<uint8_t> counted;
    Engine* e = Engine::TryGet();
    // A non-empty picture implies sr is not null, so its flips can be read here. Without a picture
    // or an engine, or when Sample fails, the list stays empty and SetCounted lets every texel
    // count.
    if (!picture.empty() && e)
        e->shapes.Sample(picture, mask_.Width(), mask_.Height(), sr->flipX, sr->flipY, counted);
    mask_.SetCounted(std::move(counted));
}

float ScratchCard::Progress() {
    return Mask().CoveredFraction();
}

void ScratchCard::Notify(int changed) {
    if (changed)
        progressChanged(mask_.CoveredFraction());
}

void ScratchCard::Clear() {
    ScratchMask& m = Mask();
    // Covered texels that count are just the ones that wiping will change, so a card already bare
    // raises no event.
    int before = m.CoveredCount();
    m.SetAll(false);
    Notify(before);
}

void ScratchCard::Fill() {
    ScratchMask& m = Mask();
    // The counting texels still bare: with 100 counted and 30 covered, 70 are about to change.
    int before = m.CountedCount() - m.CoveredCount();
    m.SetAll(true);
    Notify(before);
}

Vec2 ScratchCard::WorldSize() const {
    // Both sides must be positive: a size of {2, 0} is ignored as a whole and the sprite's size is
    // used.
    if (size.x > 0 && size.y > 0)
        return size;
    if (auto* sr = gameObject().Get<SpriteRenderer>())
        return sr->size;
    return {1, 1};
}

// Undoes the object's transform, then scales by mask texels per unit of card size. On an unscaled
// 2 x 2 card with a centred pivot and a 256-texel mask, local x 0.5 becomes (0.25 + 0.5) * 256 =
// 192, and a brush radius of 0.35 becomes 44.8. It needs an invertible matrix, so callers test
// Flat first.
Vec2 ScratchCard::ToTexel(Vec2 world, float& rx, float& ry) const {
    Vec2 sz = WorldSize();
    Vec2 pivot{0.5f, 0.5f};
    if (auto* sr = gameObject().Get<SpriteRenderer>())
        pivot = sr->pivot;
    Affine2 inv = gameObject().WorldMatrix().Inverse();
    Vec2 local = inv.Apply(world);
    // the brush is round in the world; the card may be scaled unevenly, so it can be an ellipse on the mask
    float lx = inv.ApplyVector({brushRadius, 0}).Length();
    float ly = inv.ApplyVector({0, brushRadius}).Length();
    float w = float(mask_.Width()), h = float(mask_.Height());
    rx = lx / sz.x * w;
    ry = ly / sz.y * h;
    return {(local.x / sz.x + pivot.x) * w, (local.y / sz.y + pivot.y) * h};
}

bool ScratchCard::Contains(Vec2 world) const {
    Vec2 sz = WorldSize();
    Vec2 pivot{0.5f, 0.5f};
    if (auto* sr = gameObject().Get<SpriteRenderer>())
        pivot = sr->pivot;
    Vec2 local = gameObject().WorldMatrix().Inverse().Apply(world);
    float u = local.x / sz.x + pivot.x, v = local.y / sz.y + pivot.y;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

bool ScratchCard::Flat() const {
    Affine2 m = gameObject().WorldMatrix();
    // The determinant is the factor by which the transform scales area; near zero there is no
    // inverse to map a point back. A uniform scale of 0.001 still gives 1e-6 and passes.
    return std::fabs(m.a * m.d - m.b * m.c) < 1e-12f;
}

int ScratchCard::RubAt(Vec2 world) {
    // Called for its effect: ToTexel and Dab below use mask_ directly and need it allocated at the
    // current size.
    Mask();
    if (Flat())
        return 0;
    float rx, ry;
    Vec2 t = ToTexel(world, rx, ry);
    int changed = mask_.Dab(t.x, t.y, rx, ry, mode == ScratchMode::Paint);
    Notify(changed);
    return changed;
}

int ScratchCard::RubLine(Vec2 fromWorld, Vec2 toWorld) {
    Mask();
    if (Flat())
        return 0;
    float rx, ry;
    Vec2 a = ToTexel(fromWorld, rx, ry);
    Vec2 b = ToTexel(toWorld, rx, ry);
    bool cover = mode == ScratchMode::Paint;
    // dabs half a brush apart cover the stroke without gaps
    float spacing = std::max(0.5f, 0.5f * std::min(rx, ry));
    float len = (b - a).Length();
    // With points 100 texels apart and radii of 20, the spacing is 10 and this gives 11 steps. The
    // cap bounds the cost of one very long stroke.
    int steps = std::min(int(len / spacing) + 1, 4096);
    int changed = 0;
    // Starts at 1 because FeedPointer's previous call has already dabbed the start point; the last
    // step lands on the end point.
    for (int i = 1; i <= steps; ++i) {
        Vec2 p = a + (b - a) * (float(i) / float(steps));
        changed += mask_.Dab(p.x, p.y, rx, ry, cover);
    }
    if (len == 0)
        changed += mask_.Dab(b.x, b.y, rx, ry, cover);
    // One event for the whole stroke, not one for each dab.
    Notify(changed);
    return changed;
}

// --- manager ----------------------------------------------------------------

ScratchCard* ScratchSurface::Card() const {
    if (auto* obj = cardObject.Get())
        if (auto* c = obj->Get<ScratchCard>())
            return c;
    GameObject& self = gameObject();
    if (self.ChildCount() > 0)
        if (auto* c = self.Child(0)->Get<ScratchCard>())
            return c;
    return self.Get<ScratchCard>();
}

// Unlike Card, this accepts a cardObject that carries no ScratchCard, so its picture can still be
// set.
GameObject* ScratchSurface::CardObject() const {
    if (auto* obj = cardObject.Get())
        return obj;
    if (auto* c = Card())
        return &c->gameObject();
    return nullptr;
}

void ScratchSurface::SetSurfaceSprite(const SpriteRef& sprite) {
    surfaceSprite = sprite;
    if (auto* obj = CardObject())
        if (auto* sr = obj->Get<SpriteRenderer>())
            sr->sprite = sprite;
}

void ScratchSurface::FeedPointer(bool held, Vec2 world) {
    ScratchCard* card = Card();
    bool live = held && inputEnabled && card && card->inputEnabled && card->IsActiveAndEnabled();
    if (!live) {
        // Forgetting the stroke makes the next live frame start with a single dab; otherwise a
        // line would be drawn from the old point to wherever the pointer comes back.
        wasHeld_ = false;
        return;
    }
    if (wasHeld_)
        card->RubLine(lastPoint_, world);
    else
        card->RubAt(world);
    wasHeld_ = true;
    lastPoint_ = world;
}

void ScratchSurface::Update() {
    if (!surfaceSprite.Empty())
        if (auto* obj = CardObject())
            if (auto* sr = obj->Get<SpriteRenderer>(); sr && sr->sprite != surfaceSprite)
                sr->sprite = surfaceSprite;
    const Input& in = engine().input;
    // a press that lands on a button is not a stroke on the card under it
    if (in.PrimaryDown())
        strokeBlocked_ = in.IsPointerOverInterface();
    // The block lasts until release, so a press that began on the interface does not become a
    // stroke by sliding off it.
    if (!in.PrimaryHeld())
        strokeBlocked_ = false;
    FeedPointer(in.PrimaryHeld() && !strokeBlocked_, in.PointerWorldPoint().xy());
}

namespace {

Registration<ScratchCard> scratchCardRegistration([](auto& r) {
    r.Field("size", &ScratchCard::size)
        .Field("maskWidth", &ScratchCard::maskWidth, 1, ScratchCard::kMaxMaskTexels)
        .Field("maskHeight", &ScratchCard::maskHeight, 1, ScratchCard::kMaxMaskTexels)
        .Field("brushRadius", &ScratchCard::brushRadius)
        .Field("mode", &ScratchCard::mode)
        .Field("opaqueOnly", &ScratchCard::opaqueOnly)
        .Field("inputEnabled", &ScratchCard::inputEnabled)
        .Op("Clear", &ScratchCard::Clear)
        .Op("Fill", &ScratchCard::Fill)
        .Op("ResetMask", &ScratchCard::ResetMask);
});

Registration<ScratchSurface> scratchSurfaceRegistration([](auto& r) {
    r.Field("inputEnabled", &ScratchSurface::inputEnabled)
        .Field("cardObject", &ScratchSurface::cardObject)
        .Field("surfaceSprite", &ScratchSurface::surfaceSprite);
});

} // namespace

} // namespace engine
