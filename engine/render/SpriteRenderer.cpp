/*
 * Places a sprite's rectangle in the world and draws it with the shader its object's effects call
 * for. Collect queues the renderer under its sorting order; Draw then finds the picture in the
 * atlas, works out the corners and picks a shader, which an enabled scratch card may replace.
 * Bounds and corners come from the same helpers, so both follow size, pivot and the world matrix
 * alike.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Backdrop.h"
#include "engine/render/DrawParts.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScratchSurface.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

bool Bounds::Contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
}

void WorldRectCorners(const GameObject& obj, Vec2 size, Vec2 pivot, Vec2 out[4]) {
    Affine2 m = obj.WorldMatrix();
    // Lays the rectangle out around the pivot, so the pivot point lands on the object's position.
    // Size 2 x 1 with pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 1 before the matrix is
    // applied.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    out[0] = m.Apply({x0, y0});
    out[1] = m.Apply({x1, y0});
    out[2] = m.Apply({x1, y1});
    out[3] = m.Apply({x0, y1});
}

Bounds WorldRectBounds(const GameObject& obj, Vec2 size, Vec2 pivot) {
    Vec2 c[4];
    WorldRectCorners(obj, size, pivot, c);
    // Starts from a real corner; starting from zero would stretch the box to the world origin. A
    // unit square turned by 45 degrees ends with extents of about 0.707.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    Bounds b;
    b.center = {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, obj.Position().z};
    b.extents = {(maxX - minX) * 0.5f, (maxY - minY) * 0.5f, 0};
    return b;
}

Bounds SpriteRenderer::WorldBounds() const {
    return WorldRectBounds(gameObject(), size, pivot);
}

void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
    WorldRectCorners(gameObject(), size, pivot, out);
}

void SpriteRenderer::Collect(DrawList& list) {
    // particles on the object draw at its first sprite's order, drawn or not
    if (!IsDestroyed())
        list.SetObjectOrder(sortingOrder);
    if (enabled())
        list.Add(*this, DrawLayer::Sprites, sortingOrder);
}

void SpriteRenderer::Draw(Renderer& renderer, uint8_t effects) {
    const AtlasSprite* s = renderer.atlas().Find(sprite);
    if (!s || color.a <= 0)
        return;
    GameObject& obj = gameObject();
    Vec2 corners[4];
    WorldCorners(corners);
    Color effect{0, 0, 0, 0};
    ShaderKind shader = EffectShader(obj, effects, sharedMaterial, effect);
    GLuint mask = 0;
    if (effects & kMasked)
        if (auto* card = obj.Get<ScratchCard>(); card && card->enabled()) {
            // Index and generation together form the key, index in the upper half: index 3,
            // generation 2 gives 0x300000002. Calling Mask here also applies any pending change of
            // size, mode or picture before the upload.
            mask = renderer.UploadMask(uint64_t(card->Id().index) << 32 | card->Id().generation, card->Mask());
            // A zero handle leaves the shader chosen above, so the sprite is drawn without the
            // mask.
            if (mask)
                shader = card->mode == ScratchMode::Reveal ? ShaderKind::ScratchReveal : ShaderKind::Scratch;
        }
    renderer.DrawAtlasSprite(s, corners, color, flipX, flipY, shader, effect, mask);
    if (effects & kBackdrop)
        if (auto* b = obj.Get<Backdrop>())
            b->DrawAround(renderer, *s, WorldBounds(), color, shader, effect);
}

namespace {

Registration<SpriteRenderer> spriteRendererRegistration([](auto& r) {
    r.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot);
});

} // namespace

} // namespace engine
