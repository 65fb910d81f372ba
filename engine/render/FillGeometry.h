#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/QuadBatch.h"

namespace engine {

/// How a picture is cut when only part of it shows.
enum class FillShape : uint8_t { Horizontal, Vertical, Radial360 };

/// A partial fill: shape, shown share 0 to 1, where it starts and (radial) which way it turns.
struct PartialFill {
    FillShape shape = FillShape::Horizontal;
    float amount = 1;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;
};

/// Triangles of the quad `corners` (bottom-left, bottom-right, top-right, top-left) cut by the fill. Appends to
/// vertices and indices (indices count from the first vertex appended). A radial fill is a fan from the centre
/// whose rim follows the quad's edges, so it stays exact at any angle.
void BuildFilledQuad(const Vertex (&corners)[4], const PartialFill& fill, std::vector<Vertex>& vertices,
                     std::vector<uint16_t>& indices);

/// The vertex at (s, t) across the quad, 0..1 from its bottom-left (positions and coordinates interpolated).
Vertex QuadPoint(const Vertex (&corners)[4], float s, float t);

} // namespace engine
