#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"

namespace engine {

/// One vertex of the batch: position in world units, texture coordinate, tint, effect colour, mask coordinate.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t color = 0xffffffff; ///< RGBA8 tint times opacity (bytes in memory order r, g, b, a)
    uint32_t extra = 0;          ///< RGBA8 effect colour (overlay colour; alpha is its strength)
    uint16_t mu = 0, mv = 0;     ///< mask coordinate, 0..65535 across the mask
};
static_assert(sizeof(Vertex) == 28);

/// Packs a colour into the vertex byte order.
uint32_t PackColor(Color c);

/// What a batch is bound to: a change of any field ends the batch.
struct DrawState {
    GLuint texture = 0;
    GLuint mask = 0; ///< scratch mask (unit 1), only for the two scratch shaders
    ShaderKind shader = ShaderKind::Sprite;
    constexpr bool operator==(const DrawState&) const = default;
};

/// World-to-clip placement of an orthographic view: clip = world * scale + offset.
struct ViewTransform {
    float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    /// Camera at `center` showing `orthoSize` world units above and below it, on a screen of this aspect (w / h).
    static ViewTransform Orthographic(Vec2 center, float orthoSize, float aspect);
};

/// Counters of the frame being drawn.
struct BatchStats {
    int drawCalls = 0;
    int quads = 0;
    int triangles = 0;
    /// CPU time of the drawing thread inside the GL calls of the draw calls (the driver's share of the frame).
    double driverSeconds = 0;
};

/// Collects textured quads and triangles into one vertex buffer and draws them in as few calls as the draw
/// states allow: a batch ends only when the texture, mask or shader changes, or the 16-bit indices run out.
class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    /// Compiles the shaders and makes the buffers (needs a current GL context); false when a shader fails.
    bool Init();
    bool Ready() const { return ready_; }

    /// Starts a frame (or a layer) drawn with this view; resets nothing of the GL state beyond blending.
    void Begin(const ViewTransform& view);
    /// Adds a quad: corners in order bottom-left, bottom-right, top-right, top-left.
    void Quad(const DrawState& state, const Vertex (&corners)[4]);
    /// Adds triangles (indices into `vertices`).
    void Triangles(const DrawState& state, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                   int indexCount);
    /// Draws what is pending.
    void Flush();
    /// Flushes and ends the frame.
    void End();

    const BatchStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }
    /// Texture of one white pixel (flat colour quads, particles without art).
    GLuint WhiteTexture() const { return white_; }

private:
    void Switch(const DrawState& state, int addVertices);

    std::array<ShaderProgram, size_t(ShaderKind::Count)> programs_{};
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    DrawState state_{};
    ViewTransform view_{};
    BatchStats stats_{};
    GLuint vbo_ = 0, ibo_ = 0, white_ = 0;
    bool ready_ = false;
};

} // namespace engine
