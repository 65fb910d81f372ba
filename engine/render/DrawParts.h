#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Grayscale.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class GameObject;

/// One corner of a drawn quad: position, texture point, colour, effect colour and mask point.
inline Vertex Corner(Vec2 p, float u, float v, uint32_t color, uint32_t extra, uint16_t mu, uint16_t mv) {
    return {p.x, p.y, u, v, color, extra, mu, mv};
}

/// The shader a sprite or image of `obj` draws with, given its object's DrawEffect bits and its material: an
/// enabled overlay first (its colour goes to `effect`), then grey (the material's or a Grayscale component's).
ShaderKind EffectShader(const GameObject& obj, uint8_t effects, const MaterialRef& material, Color& effect);

} // namespace engine
