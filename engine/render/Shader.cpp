/*
 * Builds a GL program for a shader kind from one shared vertex shader, one shared fragment head
 * and a body chosen by kind. Compile makes each stage and logs its errors; BuildShader links the
 * two, looks up the uniforms and ties the picture to texture unit 0 and the mask to unit 1. When a
 * stage or the link fails, the caller gets a default ShaderProgram and the GL objects made so far
 * are deleted.
 */
#include "engine/render/Shader.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// GLSL ES 1.00 so the same text runs on WebGL 1.
const char* kVertex = R"(
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
attribute vec4 aExtra;
attribute vec2 aMaskUV;
uniform vec4 uView;
varying vec2 vUV;
varying vec4 vColor;
varying vec4 vExtra;
varying vec2 vMaskUV;
void main() {
    vUV = aUV;
    vColor = aColor;
    vExtra = aExtra;
    vMaskUV = aMaskUV;
    gl_Position = vec4(aPos * uView.xy + uView.zw, 0.0, 1.0);
}
)";

// Fragment shaders in GLSL ES have no default float precision, so it must be stated before the
// varyings. A body need not use everything declared here.
const char* kFragmentHead = R"(
precision mediump float;
uniform sampler2D uTex;
uniform sampler2D uMask;
varying vec2 vUV;
varying vec4 vColor;
varying vec4 vExtra;
varying vec2 vMaskUV;
)";

const char* kSpriteBody = R"(
void main() { gl_FragColor = texture2D(uTex, vUV) * vColor; }
)";

// The weights add up to 1, so white stays white; the tint is applied before the grey is taken.
const char* kGrayscaleBody = R"(
void main() {
    vec4 c = texture2D(uTex, vUV) * vColor;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

// Overlay blend: darks multiply, lights screen; vExtra.a is how strongly the effect shows.
const char* kOverlayBody = R"(
void main() {
    vec4 c = texture2D(uTex, vUV) * vColor;
    vec3 lo = 2.0 * c.rgb * vExtra.rgb;
    vec3 hi = 1.0 - 2.0 * (1.0 - c.rgb) * (1.0 - vExtra.rgb);
    vec3 o = mix(lo, hi, step(0.5, c.rgb));
    gl_FragColor = vec4(mix(c.rgb, o, vExtra.a), c.a);
}
)";

// A covered texel (255) reads as alpha 1 and keeps the picture, a bare one makes it transparent.
const char* kScratchBody = R"(
void main() {
    vec4 c = texture2D(uTex, vUV) * vColor;
    gl_FragColor = vec4(c.rgb, c.a * texture2D(uMask, vMaskUV).a);
}
)";

// The mask works the other way round here: the picture shows where the mask is bare.
const char* kScratchRevealBody = R"(
void main() {
    vec4 c = texture2D(uTex, vUV) * vColor;
    gl_FragColor = vec4(c.rgb, c.a * (1.0 - texture2D(uMask, vMaskUV).a));
}
)";

// Returns 0 on failure; otherwise the caller owns the shader and must delete it.
GLuint Compile(GLenum type, const std::string& text, ShaderKind kind) {
    GLuint s = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        Log::Error(std::string("Shader ") + ShaderName(kind) + " does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

const char* ShaderName(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Sprite:
        return "Sprites/Default";
    case ShaderKind::Grayscale:
        return "Custom/UI/Grayscale";
    case ShaderKind::Overlay:
        return "Sprites/OverlayColor";
    case ShaderKind::Scratch:
        return "Sprites/ScratchMask";
    case ShaderKind::ScratchReveal:
        return "Sprites/ScratchReveal";
    case ShaderKind::Count:
        break;
    }
    return "?";
}

ShaderProgram BuildShader(ShaderKind kind) {
    // Sprite has no case of its own below and keeps this body.
    const char* body = kSpriteBody;
    switch (kind) {
    case ShaderKind::Grayscale:
        body = kGrayscaleBody;
        break;
    case ShaderKind::Overlay:
        body = kOverlayBody;
        break;
    case ShaderKind::Scratch:
        body = kScratchBody;
        break;
    case ShaderKind::ScratchReveal:
        body = kScratchRevealBody;
        break;
    default:
        break;
    }
    ShaderProgram out;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, kind);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, std::string(kFragmentHead) + body, kind);
    // Both stages are compiled before this test, so errors in both reach the log in one run.
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return out;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute slots take effect at the next link, so they must be bound before glLinkProgram.
    glBindAttribLocation(p, kAttribPos, "aPos");
    glBindAttribLocation(p, kAttribUV, "aUV");
    glBindAttribLocation(p, kAttribColor, "aColor");
    glBindAttribLocation(p, kAttribExtra, "aExtra");
    glBindAttribLocation(p, kAttribMaskUV, "aMaskUV");
    glLinkProgram(p);
    // The program keeps attached shaders alive; deleting them now lets them go together with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        Log::Error(std::string("Shader ") + ShaderName(kind) + " does not link: " + info);
        glDeleteProgram(p);
        return out;
    }
    out.program = p;
    out.view = glGetUniformLocation(p, "uView");
    out.tex = glGetUniformLocation(p, "uTex");
    out.mask = glGetUniformLocation(p, "uMask");
    // glUniform1i writes to the program in use, so this one must be current first, and it stays
    // current on return. A uniform the body does not use has location -1 and is skipped.
    glUseProgram(p);
    if (out.tex >= 0)
        glUniform1i(out.tex, 0);
    if (out.mask >= 0)
        glUniform1i(out.mask, 1);
    return out;
}

} // namespace engine
