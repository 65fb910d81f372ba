/*
 * Asks the engine's shape store for a picture's opacity grid and falls back to all opaque.
 */
#include "dollcake/VisibleArea.h"

#include "engine/Engine.h"

void SampleVisibleArea(const engine::SpriteRenderer& renderer, int w, int h, std::vector<uint8_t>& out) {
    if (!engine::Engine::Get().shapes.Sample(renderer.sprite.name, w, h, renderer.flipX, renderer.flipY, out))
        out.assign(size_t(w) * size_t(h), 1);
}
