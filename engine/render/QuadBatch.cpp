/*
 * Gathers quads and triangles in CPU arrays and hands them to OpenGL ES in as few draw calls as it
 * can. Init must succeed before anything is drawn; Begin sets the view, then Quad and Triangles
 * append vertices, and Switch flushes first when the draw state changes or the 16-bit indices
 * would overflow. Flush uploads both arrays, issues one draw call with the state and view kept in
 * the object, and empties them. Since Begin drops what is pending, End or Flush has to come before
 * the next one.
 */
#include "engine/render/QuadBatch.h"

#include <ctime>

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
// Indices are 16 bits wide, so a batch can address vertices 0 to 65535.
constexpr int kMaxVertices = 65536;

// CPU time of the calling thread: what the driver's calls cost this thread, whatever else the machine does.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Clamps, then rounds to nearest: 0.5 gives 128.
uint8_t Byte(float f) {
    return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

// Red sits in the lowest byte: opaque red packs to 0xff0000ff.
uint32_t PackColor(Color c) {
    return uint32_t(Byte(c.r)) | uint32_t(Byte(c.g)) << 8 | uint32_t(Byte(c.b)) << 16 | uint32_t(Byte(c.a)) << 24;
}

// With center.x 2, orthoSize 5 and aspect 2, half the width is 10, scaleX 0.1 and offsetX -0.2, so
// world x 12 lands on clip 1. An orthoSize or aspect of zero or less counts as 1.
ViewTransform ViewTransform::Orthographic(Vec2 center, float orthoSize, float aspect) {
    ViewTransform t;
    float halfH = orthoSize > 0 ? orthoSize : 1.0f;
    float halfW = halfH * (aspect > 0 ? aspect : 1.0f);
    t.scaleX = 1.0f / halfW;
    t.scaleY = 1.0f / halfH;
    t.offsetX = -center.x * t.scaleX;
    t.offsetY = -center.y * t.scaleY;
    return t;
}

// Needs the GL context still current once Init has succeeded; before that it makes no GL call.
QuadBatch::~QuadBatch() {
    if (!ready_)
        return;
    for (auto& p : programs_)
        if (p.program)
            glDeleteProgram(p.program);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteTextures(1, &white_);
}

bool QuadBatch::Init() {
    if (ready_)
        return true;
    for (int k = 0; k < int(ShaderKind::Count); ++k) {
        programs_[size_t(k)] = BuildShader(ShaderKind(k));
        if (!programs_[size_t(k)].program)
            return false;
    }
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this the one-level texture would be
    // incomplete and sample black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vertices_.reserve(8192);
    indices_.reserve(12288);
    ready_ = true;
    return true;
}

void QuadBatch::Begin(const ViewTransform& view) {
    view_ = view;
    vertices_.clear();
    indices_.clear();
    glEnable(GL_BLEND);
    // Straight alpha in the art; keep the target's alpha meaningful for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void QuadBatch::Switch(const DrawState& state, int addVertices) {
    if (!(state == state_) || int(vertices_.size()) + addVertices > kMaxVertices) {
        Flush();
        state_ = state;
    }
}

void QuadBatch::Quad(const DrawState& state, const Vertex (&corners)[4]) {
    Switch(state, 4);
    // Read after Switch, which may have just emptied the vertices.
    auto base = uint16_t(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const uint16_t idx[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                             base, uint16_t(base + 2), uint16_t(base + 3)};
    indices_.insert(indices_.end(), idx, idx + 6);
    ++stats_.quads;
}

void QuadBatch::Triangles(const DrawState& state, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                          int indexCount) {
    // One call cannot be split over batches, so more than 65536 vertices are refused.
    if (vertexCount <= 0 || indexCount <= 0 || vertexCount > kMaxVertices)
        return;
    Switch(state, vertexCount);
    auto base = uint16_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // A caller's index 2 becomes 102 when 100 vertices are already pending.
    for (int i = 0; i < indexCount; ++i)
        indices_.push_back(uint16_t(base + indices[i]));
    stats_.triangles += indexCount / 3;
}

void QuadBatch::Flush() {
    if (indices_.empty() || !ready_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    const double start = ThreadSeconds();
    const ShaderProgram& p = programs_[size_t(state_.shader)];
    glUseProgram(p.program);
    glUniform4f(p.view, view_.scaleX, view_.scaleY, view_.offsetX, view_.offsetY);
    if (state_.shader == ShaderKind::Scratch || state_.shader == ShaderKind::ScratchReveal) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, state_.mask ? state_.mask : white_);
    }
    // Unit 0 is selected last, so later texture binds elsewhere land on it.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state_.texture ? state_.texture : white_);

    // Orphan and refill: the driver need not wait for the previous batch.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    // With a buffer bound, GL reads the pointer argument as a byte offset into it.
    auto off = [](size_t o) { return reinterpret_cast<const void*>(o); };
    glEnableVertexAttribArray(kAttribPos);
    glVertexAttribPointer(kAttribPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kAttribUV);
    glVertexAttribPointer(kAttribUV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), off(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), off(offsetof(Vertex, color)));
    glEnableVertexAttribArray(kAttribExtra);
    glVertexAttribPointer(kAttribExtra, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), off(offsetof(Vertex, extra)));
    glEnableVertexAttribArray(kAttribMaskUV);
    // Normalised: 65535 reaches the shader as 1.0.
    glVertexAttribPointer(kAttribMaskUV, 2, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex), off(offsetof(Vertex, mu)));
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.driverSeconds += ThreadSeconds() - start;
    vertices_.clear();
    indices_.clear();
}

void QuadBatch::End() {
    Flush();
}

} // namespace engine
