/*
 * Uploads pixel rectangles to GL textures and ties each GL name to one object. Create makes the
 * storage and records size and format; Update then writes into that storage, taking its pixel size
 * and GL format from the recorded one. Release ends the cycle, and destruction, move assignment
 * and a repeated Create go through it. Calls that reach GL need a current context, and uploads
 * leave the texture bound.
 */
#include "engine/render/Texture.h"

#include <cstring>
#include <utility>

#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic pop

namespace engine {

namespace {
GLenum GlFormat(TextureFormat f) {
    switch (f) {
    case TextureFormat::Rgba:
        return GL_RGBA;
    case TextureFormat::LuminanceAlpha:
        return GL_LUMINANCE_ALPHA;
    case TextureFormat::Alpha:
        return GL_ALPHA;
    }
    return GL_RGBA;
}
} // namespace

int BytesPerPixel(TextureFormat format) {
    switch (format) {
    case TextureFormat::Rgba:
        return 4;
    case TextureFormat::LuminanceAlpha:
        return 2;
    case TextureFormat::Alpha:
        return 1;
    }
    return 4;
}

Texture::~Texture() {
    Release();
}

// Zeroing the source's name leaves its destructor nothing to delete, so the GL texture has one
// owner.
Texture::Texture(Texture&& o) noexcept
    : name_(std::exchange(o.name_, 0)), width_(o.width_), height_(o.height_), format_(o.format_) {}

Texture& Texture::operator=(Texture&& o) noexcept {
    if (this != &o) {
        Release();
        name_ = std::exchange(o.name_, 0);
        width_ = o.width_;
        height_ = o.height_;
        format_ = o.format_;
    }
    return *this;
}

void Texture::Release() {
    if (name_)
        glDeleteTextures(1, &name_);
    name_ = 0;
    width_ = height_ = 0;
}

bool Texture::Create(int width, int height, TextureFormat format, const uint8_t* pixels, bool smooth) {
    Release();
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Rows of 1- and 2-byte formats are not 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum f = GlFormat(format);
    // GLES2 requires the internal format to equal the pixel format, hence `f` twice.
    glTexImage2D(GL_TEXTURE_2D, 0, f, width, height, 0, f, GL_UNSIGNED_BYTE, pixels);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamp: WebGL 1 cannot repeat textures whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width_ = width;
    height_ = height;
    format_ = format;
    return true;
}

// `pixels` points at the rectangle's own first pixel, not at the origin of a larger image.
void Texture::Update(int x, int y, int w, int h, const uint8_t* pixels, int stride) {
    if (!name_ || w <= 0 || h <= 0)
        return;
    int bpp = BytesPerPixel(format_);
    const uint8_t* src = pixels;
    // For a 10 x 4 Alpha rectangle with stride 64, staging holds 40 bytes, and row 2 moves from
    // offset 128 to 20.
    if (stride != w * bpp) {
        staging_.resize(size_t(w) * h * bpp);
        for (int row = 0; row < h; ++row)
            std::memcpy(staging_.data() + size_t(row) * w * bpp, pixels + size_t(row) * stride, size_t(w) * bpp);
        src = staging_.data();
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum f = GlFormat(format_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, f, GL_UNSIGNED_BYTE, src);
}

} // namespace engine
