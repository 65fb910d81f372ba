#include "dollcake/VisibleArea.h"

bool SpriteOpaqueAt(const engine::SpriteRenderer& renderer, engine::Vec2 uv) {
    (void)renderer;
    return uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
}
