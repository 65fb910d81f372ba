#pragma once
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

/// Whether the renderer's picture is opaque at (u, v), corner-based from the bottom-left, 0 to 1, as drawn
/// (flips applied). A picture whose pixels cannot be read counts as opaque all over.
bool SpriteOpaqueAt(const engine::SpriteRenderer& renderer, engine::Vec2 uv);
