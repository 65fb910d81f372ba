/*
 * Reads framebuffer pixels and converts between RGBA bytes and PNG, with the stb implementations
 * compiled in as static functions. Rows run top first on both sides, so the output of ReadPixels
 * can go straight into either encoder. Both encoders share stb's global compression level, and
 * each sets it before encoding.
 */
#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> px(size_t(width) * height * 4);
    // Makes GL pack rows without padding, as the buffer is sized for. An alignment of 8 left set
    // elsewhere would stretch a 3-pixel row from 12 to 16 bytes and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom up; pictures run top down.
    std::vector<uint8_t> row(size_t(width) * 4);
    // Swaps rows in pairs from the outside in; with a height of 5, rows 0 and 4 and rows 1 and 3
    // change places and row 2 stays.
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = px.data() + size_t(r) * width * 4;
        uint8_t* b = px.data() + size_t(height - 1 - r) * width * 4;
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    return px;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Screenshots are for tests and QA: quick to write beats a few kilobytes smaller.
    stbi_write_png_compression_level = 2;
    // encoded in memory, then written with every write checked: stb's own file writer never looks at what its
    // writes returned, so a full disk gave a cut picture and a success
    std::vector<uint8_t> png;
    auto append = [](void* to, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(to)->insert(static_cast<std::vector<uint8_t>*>(to)->end(), bytes,
                                                       bytes + size);
    };
    // A buffer longer than needed is accepted, a shorter one refused, since the encoder would read
    // beyond it.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4 ||
        !stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Cannot write the screenshot " + path);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Saved before fclose, which may overwrite errno.
    int err = errno;
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is closed
    // even after a failed write, but then the first error is the one kept.
    if (f && std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        Log::Error("Cannot write the screenshot " + path + " (" + std::strerror(err) + ")");
        return false;
    }
    return true;
}

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string out;
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4)
        return out;
    stbi_write_png_compression_level = 8;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4))
        out.clear();
    // Puts back the quick level that WritePng uses.
    stbi_write_png_compression_level = 2;
    return out;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not needed.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!data)
        return false;
    rgba.assign(data, data + size_t(width) * height * 4);
    stbi_image_free(data);
    return true;
}

} // namespace engine
