#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// Horizontal placement of text lines in their box.
enum class TextAlign : uint8_t { Left, Center, Right };

/// One glyph placed by Font::Layout, in units of the font size (1 = one font size), y up from the baseline of
/// the first line.
struct PlacedGlyph {
    float x0, y0, x1, y1; ///< quad, bottom-left and top-right
    float u0, v0, u1, v1; ///< texture coordinates of the top-left and bottom-right
};

/// A TrueType font packed into one texture at load (white glyphs, coverage in alpha).
class Font {
public:
    /// Loads and packs the printable ASCII and Latin-1 letters; false (logged) when the file cannot be used.
    bool Load(const std::string& path) { return Rasterise(path) && Upload(); }
    /// The CPU half of Load: reads the file and packs the glyphs into a bitmap (no GL; fine on a worker thread).
    bool Rasterise(const std::string& path);
    bool RasteriseFirst(const std::vector<std::string>& paths);
    /// The GL half of Load: uploads the packed bitmap.
    bool Upload();
    bool Loaded() const { return texture_.Valid(); }
    GLuint TextureName() const { return texture_.Name(); }

    /// Lays out UTF-8 text. maxWidth (in font sizes; 0 = no limit) wraps at spaces; '\n' breaks lines.
    /// Lines are aligned within maxWidth (or the widest line). Returns the glyphs; `size` gets the block's width
    /// and height in font sizes. Letters the font lacks are skipped.
    void Layout(std::string_view text, float maxWidth, TextAlign align, std::vector<PlacedGlyph>& out,
                Vec2& size) const;
    /// The line height (world units, at most `lineHeight`) at which `text`, wrapped to the box's width, fits the box
    /// (box.y 0: only the width counts): the text shrinks rather than overflow. Never below a third of lineHeight.
    float FitLineHeight(std::string_view text, Vec2 box, float lineHeight) const;
    /// The font has a letter for this code point.
    bool Covers(uint32_t codepoint) const { return Find(codepoint) != nullptr; }
    /// Distance between baselines, in font sizes.
    float LineHeight() const { return lineHeight_; }
    /// Height above the baseline of capital letters, in font sizes (to centre text vertically).
    float Ascent() const { return ascent_; }

private:
    struct Glyph {
        float x0, y0, x1, y1; ///< offset from the pen, font sizes, y down as stb gives it
        float u0, v0, u1, v1;
        float advance;
        bool present = false;
    };
    const Glyph* Find(uint32_t codepoint) const;

    Texture texture_;
    struct Line {
        size_t first, last; ///< glyph range in the output
        float width;
    };
    mutable std::vector<Line> lines_; ///< reused by Layout so a frame's text allocates nothing
    std::vector<uint8_t> bitmap_;     ///< packed glyphs (luminance, alpha) until uploaded
    std::vector<Glyph> glyphs_;       ///< code points 0..255
    /// A few letters and marks beyond Latin-1 (the French ligature, typographic quotes and dashes, the euro).
    std::vector<std::pair<uint32_t, Glyph>> extra_;
    mutable std::vector<PlacedGlyph> fitGlyphs_;
    float lineHeight_ = 1.2f;
    float ascent_ = 0.8f;
};

} // namespace engine
