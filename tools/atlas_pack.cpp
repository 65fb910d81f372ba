// Packs the rasterised sprites into texture pages and writes the manifest the renderer loads.
//
//   atlas_pack --out DIR [--first GROUP]... [--then GROUP[,GROUP...]]... [--max-pixels N] name=sprite.png[=source.svg]
//   ...
//
// --max-pixels caps the art's total area, which is what the download grows with: when the sprites together
// hold more pixels, every one is resampled by the same factor to fit (the manifest's "scale"; the game draws
// each sprite at the size its scene gives, so only the texture detail changes).
// The sprites of a --first group (names "GROUP/...") go alone on page 0, packed as small as it goes: the game
// draws its first screen from that page while the big pages are still being decoded.
// Each --then names the groups of one stage of the game (the menu's, the kitchen's, ...): a stage's sprites go on
// pages of their own, stage after stage, and the sprites of no stage on the last pages. The browser downloads the
// pages a stage at a time, so a screen's art comes whole, before the art of the screens after it.
// The manifest also gives each page's size ("sizes"), so the game can place a page whose file has not arrived yet.
// Pages are at most 2048x2048; each sprite gets 2 px of padding filled by repeating its edge pixels, so
// bilinear filtering at the border never picks up a neighbour. A source SVG may carry
// data-pivot="x y" (0..1, from the bottom left) on its root element; the default pivot is the centre.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image.h"
#include "stb_image_resize.h"
#include "stb_image_write.h"
#include "stb_rect_pack.h"
#pragma GCC diagnostic pop

namespace {

constexpr int kPageSize = 2048;
constexpr int kPadding = 2;

struct Sprite {
    std::string name;
    std::string png;
    std::string svg;
    int w = 0, h = 0;
    std::vector<unsigned char> pixels; // RGBA
    float px = 0.5f, py = 0.5f;
    int page = -1, x = 0, y = 0;
};

std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

void ReadPivot(Sprite& s) {
    if (s.svg.empty())
        return;
    std::ifstream in(s.svg);
    std::stringstream text;
    text << in.rdbuf();
    const std::string src = text.str();
    const auto at = src.find("data-pivot=\"");
    if (at == std::string::npos)
        return;
    float x = 0.5f, y = 0.5f;
    if (std::sscanf(src.c_str() + at + 12, "%f %f", &x, &y) == 2) {
        s.px = x;
        s.py = y;
    }
}

// Copies the sprite into the page with its edge pixels repeated into the padding.
void Blit(std::vector<unsigned char>& page, const Sprite& s) {
    for (int dy = -kPadding; dy < s.h + kPadding; ++dy) {
        const int sy = std::clamp(dy, 0, s.h - 1);
        const int ty = s.y + dy;
        if (ty < 0 || ty >= kPageSize)
            continue;
        for (int dx = -kPadding; dx < s.w + kPadding; ++dx) {
            const int sx = std::clamp(dx, 0, s.w - 1);
            const int tx = s.x + dx;
            if (tx < 0 || tx >= kPageSize)
                continue;
            std::memcpy(&page[(static_cast<size_t>(ty) * kPageSize + tx) * 4],
                        &s.pixels[(static_cast<size_t>(sy) * s.w + sx) * 4], 4);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::string> firstGroups;
    std::vector<std::vector<std::string>> stages; // the groups of each --then
    long long maxPixels = 0;                      // 0: no cap
    std::vector<Sprite> sprites;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
            continue;
        }
        if (arg == "--max-pixels" && i + 1 < argc) {
            maxPixels = std::atoll(argv[++i]);
            continue;
        }
        if (arg == "--then" && i + 1 < argc) {
            std::vector<std::string> groups;
            std::stringstream list(argv[++i]);
            for (std::string g; std::getline(list, g, ',');)
                if (!g.empty())
                    groups.push_back(g + "/");
            stages.push_back(std::move(groups));
            continue;
        }
        if (arg == "--first" && i + 1 < argc) {
            firstGroups.push_back(std::string(argv[++i]) + "/");
            continue;
        }
        Sprite s;
        const auto a = arg.find('=');
        if (a == std::string::npos) {
            std::fprintf(stderr, "atlas_pack: expected name=file.png, got %s\n", arg.c_str());
            return 2;
        }
        s.name = arg.substr(0, a);
        const auto b = arg.find('=', a + 1);
        s.png = arg.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        if (b != std::string::npos)
            s.svg = arg.substr(b + 1);
        sprites.push_back(std::move(s));
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: atlas_pack --out DIR name=sprite.png[=source.svg] ...\n");
        return 2;
    }

    for (auto& s : sprites) {
        int channels = 0;
        unsigned char* data = stbi_load(s.png.c_str(), &s.w, &s.h, &channels, 4);
        if (!data) {
            std::fprintf(stderr, "atlas_pack: cannot read %s: %s\n", s.png.c_str(), stbi_failure_reason());
            return 1;
        }
        s.pixels.assign(data, data + static_cast<size_t>(s.w) * s.h * 4);
        stbi_image_free(data);
        if (s.w + 2 * kPadding > kPageSize || s.h + 2 * kPadding > kPageSize) {
            std::fprintf(stderr, "atlas_pack: %s is %dx%d, larger than a page\n", s.name.c_str(), s.w, s.h);
            return 1;
        }
        ReadPivot(s);
    }

    // Over the pixel budget: every sprite is resampled by one factor (alpha-weighted, so edges keep their colour).
    double scale = 1.0;
    long long area = 0;
    for (const auto& s : sprites)
        area += static_cast<long long>(s.w) * s.h;
    if (maxPixels > 0 && area > maxPixels) {
        scale = std::sqrt(static_cast<double>(maxPixels) / static_cast<double>(area));
        for (auto& s : sprites) {
            const int w = std::max(1, static_cast<int>(std::lround(s.w * scale)));
            const int h = std::max(1, static_cast<int>(std::lround(s.h * scale)));
            std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
            stbir_resize_uint8_srgb(s.pixels.data(), s.w, s.h, 0, out.data(), w, h, 0, 4, 3, 0);
            s.pixels = std::move(out);
            s.w = w;
            s.h = h;
        }
        std::printf("atlas_pack: %lld px of art over the budget of %lld: drawn at %.3f of their size\n", area,
                    maxPixels, scale);
    }

    // Packs `which` into a page of w x h; returns the ones that did not fit.
    auto packPage = [&](const std::vector<size_t>& which, int w, int h, int page, bool commit) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(w));
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
        std::vector<stbrp_rect> rects(which.size());
        for (size_t i = 0; i < which.size(); ++i) {
            rects[i].id = static_cast<int>(which[i]);
            rects[i].w = sprites[which[i]].w + 2 * kPadding;
            rects[i].h = sprites[which[i]].h + 2 * kPadding;
        }
        stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()));
        std::vector<size_t> next;
        for (const auto& r : rects) {
            auto& s = sprites[static_cast<size_t>(r.id)];
            if (!r.was_packed)
                next.push_back(static_cast<size_t>(r.id));
            else if (commit) {
                s.page = page;
                s.x = r.x + kPadding;
                s.y = r.y + kPadding;
            }
        }
        return next;
    };

    auto inGroups = [&](size_t i, const std::vector<std::string>& groups) {
        return std::any_of(groups.begin(), groups.end(),
                           [&](const std::string& g) { return sprites[i].name.rfind(g, 0) == 0; });
    };
    // the first page's sprites, then each stage's, then those of no stage
    std::vector<size_t> first;
    std::vector<std::vector<size_t>> staged(stages.size() + 1);
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (inGroups(i, firstGroups)) {
            first.push_back(i);
            continue;
        }
        size_t stage = 0;
        while (stage < stages.size() && !inGroups(i, stages[stage]))
            ++stage;
        staged[stage].push_back(i);
    }
    int pageCount = 0;
    if (!first.empty()) {
        // the smallest power-of-two page that holds the whole first group; what does not fit on the largest
        // goes with the first stage
        std::vector<std::pair<int, int>> sizes;
        for (int w = 256; w <= kPageSize; w *= 2)
            for (int h = 256; h <= kPageSize; h *= 2)
                sizes.push_back({w, h});
        std::stable_sort(sizes.begin(), sizes.end(),
                         [](auto a, auto b) { return a.first * a.second < b.first * b.second; });
        for (auto [w, h] : sizes)
            if (packPage(first, w, h, 0, false).empty() || (w == kPageSize && h == kPageSize)) {
                auto rest = packPage(first, w, h, 0, true);
                staged.front().insert(staged.front().begin(), rest.begin(), rest.end());
                break;
            }
        pageCount = 1;
    }
    // Fill one page at a time with whatever of the stage still fits.
    for (auto& left : staged)
        while (!left.empty()) {
            std::vector<size_t> next = packPage(left, kPageSize, kPageSize, pageCount, true);
            if (next.size() == left.size()) {
                std::fprintf(stderr, "atlas_pack: nothing fits on a fresh page\n");
                return 1;
            }
            left = std::move(next);
            ++pageCount;
        }

    stbi_write_png_compression_level = 9;
    std::vector<std::string> pageNames;
    std::vector<std::pair<int, int>> pageSizes;
    for (int p = 0; p < pageCount; ++p) {
        // A page is cropped to what it holds, rounded up to a power of two.
        int usedW = 1, usedH = 1;
        for (const auto& s : sprites) {
            if (s.page != p)
                continue;
            usedW = std::max(usedW, s.x + s.w + kPadding);
            usedH = std::max(usedH, s.y + s.h + kPadding);
        }
        int pw = 1, ph = 1;
        while (pw < usedW)
            pw *= 2;
        while (ph < usedH)
            ph *= 2;
        std::vector<unsigned char> page(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        for (const auto& s : sprites)
            if (s.page == p)
                Blit(page, s);
        const std::string name = "atlas" + std::to_string(p) + ".png";
        const std::string path = outDir + "/" + name;
        if (!stbi_write_png(path.c_str(), pw, ph, 4, page.data(), kPageSize * 4)) {
            std::fprintf(stderr, "atlas_pack: cannot write %s\n", path.c_str());
            return 1;
        }
        pageNames.push_back(name);
        pageSizes.push_back({pw, ph});
    }

    std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    std::ostringstream json;
    json << "{\"pages\":[";
    for (size_t i = 0; i < pageNames.size(); ++i)
        json << (i ? "," : "") << '"' << pageNames[i] << '"';
    json << "],\"sizes\":[";
    for (size_t i = 0; i < pageSizes.size(); ++i)
        json << (i ? "," : "") << '[' << pageSizes[i].first << ',' << pageSizes[i].second << ']';
    json << "],\"scale\":" << scale << ",\"sprites\":{";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& s = sprites[i];
        json << (i ? ",\n" : "\n") << '"' << JsonEscape(s.name) << "\":{\"page\":" << s.page << ",\"x\":" << s.x
             << ",\"y\":" << s.y << ",\"w\":" << s.w << ",\"h\":" << s.h << ",\"px\":" << s.px << ",\"py\":" << s.py
             << '}';
    }
    json << "\n}}\n";
    const std::string manifest = outDir + "/atlas.json";
    std::ofstream out(manifest, std::ios::binary);
    out << json.str();
    if (!out) {
        std::fprintf(stderr, "atlas_pack: cannot write %s\n", manifest.c_str());
        return 1;
    }
    std::printf("atlas_pack: %zu sprites on %d page(s)\n", sprites.size(), pageCount);
    return 0;
}
