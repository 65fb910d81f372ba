#pragma once
#include <cstdint>

#include "engine/render/Gl.h"

namespace engine {

/// The shader programs of the renderer; every one reads the same vertex layout.
enum class ShaderKind : uint8_t {
    Sprite,        ///< texture times tint
    Grayscale,     ///< "Custom/UI/Grayscale": luminance of texture times tint
    Overlay,       ///< overlay blend of the tinted texture with a per-vertex colour
    Scratch,       ///< texture times tint, alpha multiplied by a mask texture on unit 1
    ScratchReveal, ///< as Scratch, but shown where the mask is bare (rubbed) and hidden where it is covered
    Count
};

/// Vertex attribute slots, fixed before linking so no lookups are needed.
enum VertexAttrib : GLuint { kAttribPos = 0, kAttribUV = 1, kAttribColor = 2, kAttribExtra = 3, kAttribMaskUV = 4 };

/// One linked program and its uniforms.
struct ShaderProgram {
    GLuint program = 0;
    GLint view = -1; ///< vec4: scale x, scale y, offset x, offset y (world to clip)
    GLint tex = -1;
    GLint mask = -1;
};

/// Compiles and links the program of one kind; returns a zero program (logged) on a compile or link error.
ShaderProgram BuildShader(ShaderKind kind);
/// Shader name as scenes and materials spell it.
const char* ShaderName(ShaderKind kind);

} // namespace engine
