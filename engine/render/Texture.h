#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Gl.h"

namespace engine {

/// Pixel layout of a texture on the GPU.
enum class TextureFormat : uint8_t {
    Rgba,           ///< 4 bytes a pixel
    LuminanceAlpha, ///< 2 bytes a pixel (white glyphs with coverage in alpha)
    Alpha           ///< 1 byte a pixel (masks)
};

/// A GPU texture; owns its GL name, move only.
class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& o) noexcept;
    Texture& operator=(Texture&& o) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Creates from tightly packed rows, top row first (null pixels: uninitialised).
    bool Create(int width, int height, TextureFormat format, const uint8_t* pixels, bool smooth = true);
    /// Replaces a rectangle; `pixels` has `stride` bytes a row. Copies the rows when they are not tight
    /// (GLES2 has no unpack row length).
    void Update(int x, int y, int w, int h, const uint8_t* pixels, int stride);
    void Release();

    GLuint Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    bool Valid() const { return name_ != 0; }

private:
    GLuint name_ = 0;
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba;
    std::vector<uint8_t> staging_;
};

/// Bytes a pixel of a format.
int BytesPerPixel(TextureFormat format);

} // namespace engine
