/*
 * Bakes a TrueType file into one square glyph page with per-letter metrics, then lays UTF-8 text
 * out from those metrics. Rasterise fills the metrics and a CPU bitmap; Upload afterwards moves
 * the bitmap into the texture and frees it. Layout and FitLineHeight read the metrics alone, so
 * they work before the upload. Lengths are divided by the bake size, which makes them multiples of
 * the font size. Both layout methods are const but write to shared scratch vectors, so one Font
 * must not lay out text on two threads at once.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/SmallFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Glyphs are baked this tall; big titles are drawn scaled up from it, still smooth with linear filtering.
constexpr float kBakePixels = 64.0f;
constexpr int kPageSide = 1024;
// beyond Latin-1: the French ligature and the capital Y with diaeresis, dashes, typographic quotes, the ellipsis, the
// euro (the build cuts the font to these too)
constexpr uint32_t kExtraLetters[] = {0x152,  0x153,  0x178,  0x2013, 0x2014, 0x2018, 0x2019,
                                      0x201A, 0x201C, 0x201D, 0x201E, 0x2026, 0x20AC};

// Next code point of UTF-8 text; malformed bytes come back as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto c = uint8_t(s[i++]);
    if (c < 0x80)
        return c;
    // The lead byte gives the number of continuation bytes. The euro, E2 82 AC, has two: the mask
    // 0x0F leaves 2, then 2 << 6 | 0x02 is 0x82, and 0x82 << 6 | 0x2C is 0x20AC.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a character of its
        // own.
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = cp << 6 | (uint8_t(s[i++]) & 0x3F);
    }
    return cp;
}
} // namespace

bool Font::RasteriseFirst(const std::vector<std::string>& paths) {
    for (const auto& p : paths) {
        if (Rasterise(p))
            return true;
    }
    Log::Error("No usable font; text draws blank");
    return false;
}

// Members are written only after the file has been read and the packer started, so a false return
// leaves an earlier font's metrics and bitmap as they were.
bool Font::Rasterise(const std::string& path) {
    std::string data;
    if (!ReadDataFile(path, data))
        return false;
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        Log::Error("Cannot read the font " + path);
        return false;
    }
    std::vector<uint8_t> alpha(size_t(kPageSide) * kPageSide);
    stbtt_pack_context pc;
    // The one pixel of padding keeps linear filtering from blending neighbouring glyphs at their
    // edges.
    if (!stbtt_PackBegin(&pc, alpha.data(), kPageSide, kPageSide, 0, 1, nullptr))
        return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_packedchar ascii[95], latin[96], extra[std::size(kExtraLetters)];
    int extraCodes[std::size(kExtraLetters)];
    for (size_t k = 0; k < std::size(kExtraLetters); ++k)
        extraCodes[k] = int(kExtraLetters[k]);
    // Zeroing matters: a null code point array tells stb to count up from the range's first code
    // point, as the first two ranges do.
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = kBakePixels;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii;
    ranges[1].font_size = kBakePixels;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin;
    ranges[2].font_size = kBakePixels;
    ranges[2].array_of_unicode_codepoints = extraCodes;
    ranges[2].num_chars = int(std::size(kExtraLetters));
    ranges[2].chardata_for_range = extra;
    int packed = stbtt_PackFontRanges(&pc, bytes, 0, ranges, 3);
    stbtt_PackEnd(&pc);
    if (!packed)
        Log::Warning("Font " + path + ": some letters did not fit the page");

    // The table is indexed by code point. Slots no range fills, 0 to 31 and 127 to 159, stay not
    // present, and Find returns null for them.
    glyphs_.assign(256, Glyph{});
    auto glyphOf = [&](const stbtt_packedchar& q, Glyph& g) {
        g.x0 = q.xoff / kBakePixels;
        g.y0 = q.yoff / kBakePixels;
        g.x1 = q.xoff2 / kBakePixels;
        g.y1 = q.yoff2 / kBakePixels;
        g.u0 = float(q.x0) / kPageSide;
        g.v0 = float(q.y0) / kPageSide;
        g.u1 = float(q.x1) / kPageSide;
        g.v1 = float(q.y1) / kPageSide;
        g.advance = q.xadvance / kBakePixels;
        // Presence is judged by the advance, not by ink, so the space counts as a letter.
        g.present = q.xadvance > 0;
    };
    for (int k = 0; k < 95; ++k)
        glyphOf(ascii[k], glyphs_[size_t(32 + k)]);
    for (int k = 0; k < 96; ++k)
        glyphOf(latin[k], glyphs_[size_t(160 + k)]);
    extra_.clear();
    for (size_t k = 0; k < std::size(kExtraLetters); ++k) {
        Glyph g;
        glyphOf(extra[k], g);
        if (g.present)
            extra_.emplace_back(kExtraLetters[k], g);
    }

    // Font units become bake pixels and then font sizes. The descent is negative, hence the
    // subtraction: 800, -200 and a gap of 200 give a line height of 1.2.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    lineHeight_ = float(asc - desc + gap) * scale / kBakePixels;
    int x0, y0, x1, y1;
    ascent_ = stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1) ? float(y1) * scale / kBakePixels
                                                                    : float(asc) * scale / kBakePixels;

    // White letters with coverage in alpha, so the sprite shader tints them like any picture.
    std::vector<uint8_t> la(alpha.size() * 2);
    for (size_t k = 0; k < alpha.size(); ++k) {
        la[2 * k] = 255;
        la[2 * k + 1] = alpha[k];
    }
    bitmap_ = std::move(la);
    return true;
}

// The bitmap is released even when the texture cannot be created, so another attempt needs
// Rasterise first.
bool Font::Upload() {
    if (bitmap_.empty())
        return false;
    bool ok = texture_.Create(kPageSide, kPageSide, TextureFormat::LuminanceAlpha, bitmap_.data());
    bitmap_.clear();
    bitmap_.shrink_to_fit();
    return ok;
}

// Code points below 256 are a direct index; higher ones are searched for in the short extra list,
// which holds only present glyphs.
const Font::Glyph* Font::Find(uint32_t cp) const {
    if (cp >= glyphs_.size()) {
        for (const auto& [code, g] : extra_)
            if (code == cp)
                return &g;
        return nullptr;
    }
    if (!glyphs_[cp].present)
        return nullptr;
    return &glyphs_[cp];
}

float Font::FitLineHeight(std::string_view text, Vec2 box, float lineHeight) const {
    if (lineHeight <= 0 || box.x <= 0 || text.empty() || glyphs_.empty())
        return lineHeight;
    float lh = lineHeight;
    // Fourteen cuts of 8% are just enough to reach the floor of a third, since 0.92 to the 14th is
    // about 0.31.
    for (int step = 0; step < 14; ++step) {
        // World units per font size: a line height of 0.6 with lineHeight_ 1.2 gives 0.5, so a box
        // 4 wide wraps at 8 font sizes.
        float scale = lh / lineHeight_;
        Vec2 size;
        Layout(text, box.x / scale, TextAlign::Left, fitGlyphs_, size);
        float lines = std::max(1.0f, std::round(size.y / lineHeight_));
        // Width is tested too because a single word longer than the box cannot wrap. The 0.1%
        // slack absorbs float rounding.
        bool wide = size.x * scale > box.x * 1.001f;
        bool tall = box.y > 0 && lines * lh > box.y * 1.001f;
        if ((!wide && !tall) || lh <= lineHeight / 3)
            break;
        lh = std::max(lineHeight / 3, lh * 0.92f);
    }
    return lh;
}

// Works in two passes: the first places glyphs on one baseline and records a glyph range and width
// per line, the second shifts those ranges for alignment and line number.
void Font::Layout(std::string_view text, float maxWidth, TextAlign align, std::vector<PlacedGlyph>& out,
                  Vec2& size) const {
    out.clear();
    size = {0, 0};
    if (glyphs_.empty())
        return;
    std::vector<Line>& lines = lines_;
    lines.clear();
    float penX = 0;
    size_t lineStart = 0;
    size_t i = 0;
    // Wrap point: glyph count and pen position just after the last space of the line.
    size_t breakGlyph = 0;
    // Negative means no space yet on this line. The wrap test wants a value above zero, so a word
    // with no space before it overflows instead of being laid out again forever.
    float breakPen = -1;
    size_t breakText = 0;
    auto endLine = [&](size_t upto, float width) {
        lines.push_back({lineStart, upto, width});
        lineStart = upto;
        penX = 0;
        breakPen = -1;
    };
    while (i < text.size()) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            endLine(out.size(), penX);
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g)
            continue;
        if (cp == ' ') {
            breakGlyph = out.size();
            // Taken before the space's advance, so a wrapped line's width leaves out the space it
            // broke at.
            breakPen = penX;
            breakText = i;
            penX += g->advance;
            continue;
        }
        if (maxWidth > 0 && penX + g->x1 > maxWidth && breakPen > 0) {
            // Move the word after the last space onto a new line: drop its glyphs and lay it out again.
            out.resize(breakGlyph);
            endLine(out.size(), breakPen);
            i = breakText;
            continue;
        }
        // stb measures y downwards, so the signs flip and the ends swap: y0 -0.7 and y1 0.1 become
        // a bottom of -0.1 and a top of 0.7.
        out.push_back({penX + g->x0, -g->y1, penX + g->x1, -g->y0, g->u0, g->v0, g->u1, g->v1});
        penX += g->advance;
    }
    // Closes the last line even if it is empty, so empty text still measures one line high.
    endLine(out.size(), penX);

    float blockWidth = 0;
    for (const auto& l : lines)
        blockWidth = std::max(blockWidth, l.width);
    float boxWidth = maxWidth > 0 ? maxWidth : blockWidth;
    for (size_t n = 0; n < lines.size(); ++n) {
        // In a box 10 wide, a line of 6 shifts by 2 when centred and by 4 when aligned right.
        float shift = align == TextAlign::Left     ? 0
                      : align == TextAlign::Center ? (boxWidth - lines[n].width) * 0.5f
                                                   : boxWidth - lines[n].width;
        float down = float(n) * lineHeight_;
        for (size_t k = lines[n].first; k < lines[n].last; ++k) {
            out[k].x0 += shift;
            out[k].x1 += shift;
            out[k].y0 -= down;
            out[k].y1 -= down;
        }
    }
    size = {blockWidth, float(lines.size()) * lineHeight_};
}

} // namespace engine
