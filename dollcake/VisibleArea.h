#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

/// Where a renderer's picture can be seen, as a w x h grid (row 0 at the bottom, as drawn, flips applied): 1 on
/// an opaque texel, 0 on a see-through one. A picture whose pixels cannot be read counts as opaque all over.
void SampleVisibleArea(const engine::SpriteRenderer& renderer, int w, int h, std::vector<uint8_t>& out);
