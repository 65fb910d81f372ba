/*
 * Checks the built asset folder against the sources it is made from: sprite atlas, sounds, and the
 * decoration pictures named by two kinds of prefab. The atlas tests share a fixture that loads the
 * manifest and decodes its pages to RGBA before each test, so sizes, spacing and single pixels can
 * be compared in memory. The sound test walks the recipes and decodes the file expected for each
 * one. The decoration test reduces pictures to a colour histogram and a coarse silhouette, then
 * scores pairs of them. The asset target has to be built before these tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/audio/SoundDecode.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Paths.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

// Width in pixels of the border each sprite owns on every side; two neighbours therefore lie at
// least twice this apart.
constexpr int kPadding = 2;

// A file that cannot be opened gives an empty string, which then fails the caller's size match
// instead of passing unnoticed.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One decoded page, stored row by row with four bytes a pixel: on a page 100 wide, pixel (3, 2)
// starts at byte (2 * 100 + 3) * 4 = 812. The lookup has no bounds check, so callers must keep x
// and y on the page.
struct Page {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

// Pages are kept in manifest order because a sprite's "page" value is used as an index into them.
// A fatal failure during set-up keeps the test body from running on a half-loaded atlas.
struct AtlasFixture : ::testing::Test {
    nlohmann::json manifest;
    std::vector<Page> pages;
    void SetUp() override {
        const fs::path dir = engine::AssetsDir();
        std::ifstream in(dir / "atlas.json");
        ASSERT_TRUE(in) << "build the frosting_assets target first";
        manifest = nlohmann::json::parse(in);
        for (const auto& name : manifest["pages"]) {
            Page page;
            int channels = 0;
            // The final 4 asks for RGBA whatever the file holds, which is what the four-byte
            // stride relies on; the file's own channel count is received but not used.
            unsigned char* data =
                stbi_load((dir / name.get<std::string>()).string().c_str(), &page.w, &page.h, &channels, 4);
            ASSERT_NE(data, nullptr) << name;
            page.rgba.assign(data, data + size_t(page.w) * page.h * 4);
            stbi_image_free(data);
            pages.push_back(std::move(page));
        }
    }
};

TEST_F(AtlasFixture, ListsEverySvgAtItsOwnSize) {
    const fs::path art = fs::path(engine::AssetSourcesDir()) / "art";
    // Needs width before height in the same svg tag, both as whole numbers without a unit. The
    // whitespace before each word stops an attribute such as stroke-width from matching.
    const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg")
            continue;
        // The manifest key is the path below the art folder without its extension and with forward
        // slashes, so splash/doll.svg becomes "splash/doll".
        std::string name = fs::relative(entry.path(), art).replace_extension().generic_string();
        names.insert(name);
        ASSERT_TRUE(manifest["sprites"].contains(name)) << name;
        const auto& s = manifest["sprites"][name];
        std::smatch m;
        const std::string text = ReadText(entry.path());
        ASSERT_TRUE(std::regex_search(text, m, size)) << name << " needs width and height in px";
        // the art over the download's pixel budget is packed at one smaller scale
        const double scale = manifest.value("scale", 1.0);
        // Art 101 px wide at scale 0.5 gives 50.5, rounded to 51, and the tolerance of 1 accepts
        // 50 to 52. The lower limit of 1 keeps very small art from being expected at zero size.
        EXPECT_NEAR(s["w"].get<int>(), std::max(1.0, std::round(std::stoi(m[1]) * scale)), 1) << name;
        EXPECT_NEAR(s["h"].get<int>(), std::max(1.0, std::round(std::stoi(m[2]) * scale)), 1) << name;
    }
    // Each source name was already found in the manifest, so equal counts mean the two sets are
    // the same.
    EXPECT_EQ(manifest["sprites"].size(), names.size()) << "the manifest holds sprites with no source";
    EXPECT_TRUE(names.count("splash/doll"));
}

TEST_F(AtlasFixture, SpritesStayOnTheirPageAndApartWithPadding) {
    struct Box {
        std::string name;
        int page, x, y, w, h;
    };
    std::vector<Box> boxes;
    for (const auto& [name, s] : manifest["sprites"].items()) {
        Box b{name, s["page"], s["x"], s["y"], s["w"], s["h"]};
        // The page range is asserted, not just expected, because the number indexes the page list
        // right after.
        ASSERT_GE(b.page, 0);
        ASSERT_LT(b.page, int(pages.size())) << name;
        const Page& p = pages[size_t(b.page)];
        EXPECT_LE(p.w, 2048);
        EXPECT_LE(p.h, 2048);
        EXPECT_GE(b.x, kPadding) << name;
        EXPECT_GE(b.y, kPadding) << name;
        EXPECT_LE(b.x + b.w + kPadding, p.w) << name;
        EXPECT_LE(b.y + b.h + kPadding, p.h) << name;
        boxes.push_back(b);
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.page != b.page)
                continue;
            // A gap along one axis is enough. A sprite at x = 2 with width 10 ends before 12; its
            // padding takes 12 and 13, the neighbour's takes 14 and 15, so the neighbour may start
            // at 16.
            const bool apart = a.x + a.w + 2 * kPadding <= b.x || b.x + b.w + 2 * kPadding <= a.x ||
                               a.y + a.h + 2 * kPadding <= b.y || b.y + b.h + 2 * kPadding <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " touch";
        }
}

TEST_F(AtlasFixture, PaddingRepeatsTheEdgePixels) {
    // an opaque sprite whose edges are not all one colour shows a wrong extrusion at once
    for (const char* name : {"demo/square", "splash/back", "demo/scratch_picture"}) {
        const auto& s = manifest["sprites"][name];
        const Page& p = pages[s["page"].get<size_t>()];
        const int x = s["x"], y = s["y"], w = s["w"], h = s["h"];
        for (int d = 1; d <= kPadding; ++d) {
            // Every seventh pixel along an edge is sampled, at each padding distance; the corner
            // areas of the padding are not compared.
            for (int i = 0; i < w; i += 7) {
                EXPECT_EQ(0, std::memcmp(p.At(x + i, y - d), p.At(x + i, y), 4)) << name << " top";
                EXPECT_EQ(0, std::memcmp(p.At(x + i, y + h - 1 + d), p.At(x + i, y + h - 1), 4)) << name;
            }
            for (int i = 0; i < h; i += 7) {
                EXPECT_EQ(0, std::memcmp(p.At(x - d, y + i), p.At(x, y + i), 4)) << name << " left";
                EXPECT_EQ(0, std::memcmp(p.At(x + w - 1 + d, y + i), p.At(x + w - 1, y + i), 4)) << name;
            }
        }
        // Without this, a fully blank sprite would pass, since its padding equals its edges too.
        EXPECT_EQ(p.At(x + w / 2, y + h / 2)[3], 255) << name << " should be opaque in the middle";
    }
}

TEST(BuiltSounds, EveryRecipeMadeAQuietMonoOggAndTunesLoopWithoutAClick) {
    const fs::path src = engine::AssetSourcesDir();
    const fs::path data = engine::AssetsDir();
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src / "sounds")) {
        const auto ext = entry.path().extension();
        if (ext != ".sfx" && ext != ".tune")
            continue;
        ++count;
        // effects land under sounds/, tunes under music/
        const fs::path rel = fs::relative(entry.path(), src / "sounds");
        // A tune keeps its path relative to the recipe folder, while an effect gets the extra
        // sounds folder in front.
        fs::path ogg = ext == ".tune" ? data / rel : data / "sounds" / rel;
        ogg.replace_extension(".ogg");
        engine::PcmData pcm;
        std::string error;
        ASSERT_TRUE(engine::LoadSoundFile(ogg.string(), pcm, &error)) << ogg << ": " << error;
        EXPECT_EQ(pcm.sampleRate, 22050) << rel;
        EXPECT_EQ(pcm.channels, 1) << rel;
        ASSERT_FALSE(pcm.samples.empty()) << rel;
        int peak = 0;
        for (int16_t v : pcm.samples)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 3000) << rel << " is nearly silent";
        EXPECT_LT(peak, 32000) << rel << " clips";
        if (ext == ".sfx") {
            EXPECT_LT(pcm.Duration(), 1.5) << rel << ": effects stay short";
        } else {
            // When a tune loops, the last sample is followed by the first, so a large step between
            // them is heard as a click. Widening to int keeps the difference of two 16-bit values
            // from overflowing.
            const int jump = std::abs(int(pcm.samples.back()) - int(pcm.samples.front()));
            EXPECT_LT(jump, 2500) << rel << " clicks where it loops";
            EXPECT_LT(pcm.Duration(), 12.0) << rel << ": keep tunes small for the download";
        }
    }
    // A minimum count stops the test from passing on a nearly empty recipe folder.
    EXPECT_GE(count, 12);
}

// --- decorations: what the kitchen puts on a layer is what the doll scene's saved cake shows ---------------------

/// What a packed picture draws: the share of its opaque pixels in each of 64 colour bins (the dark outline left
/// out), and its silhouette fitted into a 48 x 16 grid.
struct Drawn {
    std::array<float, 64> colours{};
    std::array<bool, 48 * 16> shape{};
};

// Fits the silhouette to the box of opaque pixels, so pictures of different size or margin can
// still be compared.
Drawn Draw(const AtlasFixture& atlas, const std::string& name) {
    Drawn d;
    const auto& s = atlas.manifest["sprites"][name];
    const Page& p = atlas.pages[s["page"].get<size_t>()];
    const int x0 = s["x"], y0 = s["y"], w = s["w"], h = s["h"];
    // The box starts inside out; a maxX still at -1 after the scan means no opaque pixel was
    // found.
    int minX = w, minY = h, maxX = -1, maxY = -1, counted = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* px = p.At(x0 + x, y0 + y);
            if (px[3] < 128)
                continue;
            // The box grows before the ink test, so the outline counts towards the silhouette
            // though not towards the colours.
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            if (px[0] < 120 && px[1] < 90 && px[2] < 70)
                continue; // the ink every picture is outlined in
            // Two bits per channel make the bin: (200, 100, 30) gives 3 * 16 + 1 * 4 + 0 = 52.
            d.colours[size_t((px[0] / 64) * 16 + (px[1] / 64) * 4 + px[2] / 64)] += 1;
            ++counted;
        }
    for (float& c : d.colours)
        c /= float(std::max(counted, 1));
    if (maxX < 0)
        return d;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 48; ++gx) {
            // Samples the middle of each grid cell: for a box 480 wide, column 0 reads offset 5
            // and column 47 reads 475, so the sample stays inside the box.
            const int x = minX + (gx * 2 + 1) * (maxX - minX + 1) / 96,
                      y = minY + (gy * 2 + 1) * (maxY - minY + 1) / 32;
            d.shape[size_t(gy * 48 + gx)] = p.At(x0 + x, y0 + y)[3] >= 128;
        }
    return d;
}

// Sums the overlap of two histograms: shares of 0.6 and 0.4 against 0.5 and 0.5 give 0.5 + 0.4 =
// 0.9. Identical colours give about 1, no common bin gives 0.
float SameColours(const Drawn& a, const Drawn& b) {
    float in = 0;
    for (size_t i = 0; i < a.colours.size(); ++i)
        in += std::min(a.colours[i], b.colours[i]);
    return in;
}

// Cells filled in both over cells filled in either, so 300 of 400 gives 0.75. Two empty shapes
// score 0, so blank pictures do not count as alike.
float SameShape(const Drawn& a, const Drawn& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.shape.size(); ++i) {
        both += a.shape[i] && b.shape[i];
        either += a.shape[i] || b.shape[i];
    }
    return either ? float(both) / float(either) : 0;
}

// Keeps the list order, since a position in the list is the decoration's number.
std::vector<std::string> Names(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& n : list)
        out.push_back(n.get<std::string>());
    return out;
}

// Decoration n as the layer cake draws it (on top of a layer, and round its edge once the next layer is on) and
// as every doll level draws a saved cake's decoration n: the same colours and the same pieces in the same row,
// each picture nearer its own number than any other.
TEST_F(AtlasFixture, EachDecorationIsDrawnAlikeInTheKitchenAndOnTheSavedCake) {
    std::ifstream kitchenFile(fs::path(engine::ScenesDir()) / "prefabs/LayerCake.json");
    const auto kitchen = nlohmann::json::parse(kitchenFile)["object"]["components"][0];
    const auto top = Names(kitchen["decorLayer"]), rim = Names(kitchen["decorRim"]);
    ASSERT_EQ(top.size(), 8u);
    ASSERT_EQ(rim.size(), 8u);
    std::vector<Drawn> tops, rims;
    for (size_t i = 0; i < 8; ++i) {
        tops.push_back(Draw(*this, top[i]));
        rims.push_back(Draw(*this, rim[i]));
    }
    int levels = 0;
    for (int level = 0; level < 8; ++level) {
        std::ifstream in(fs::path(engine::ScenesDir()) / ("prefabs/DollLevel" + std::to_string(level) + ".json"));
        const auto doc = nlohmann::json::parse(in);
        // the saved-cake pictures of a decoration slot: the third picture of each tier of the cake button
        std::vector<const nlohmann::json*> todo{&doc["object"]};
        std::vector<std::string> saved;
        // Walks the object tree with a stack of pointers into the parsed document, which outlives
        // the loop, and stops at the first match that yields names.
        while (!todo.empty() && saved.empty()) {
            const nlohmann::json& o = *todo.back();
            todo.pop_back();
            if (o.contains("components"))
                for (const auto& c : o["components"])
                    if (c.value("type", "") == "CakeSaving" && o.value("name", "") == "Deco")
                        saved = Names(c["Layers"]);
            if (o.contains("children"))
                for (const auto& c : o["children"])
                    todo.push_back(&c);
        }
        // Also catches a level where no matching object was found, as the list is then empty.
        ASSERT_EQ(saved.size(), 8u) << "level " << level;
        ++levels;
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE("level " + std::to_string(level) + ", decoration " + std::to_string(i));
            const Drawn doll = Draw(*this, saved[i]);
            EXPECT_GT(SameColours(doll, tops[i]), 0.5f) << saved[i] << " against " << top[i];
            EXPECT_GT(SameColours(doll, rims[i]), 0.65f) << saved[i] << " against " << rim[i];
            EXPECT_GT(SameShape(doll, rims[i]), 0.7f) << saved[i] << " against " << rim[i];
            for (size_t j = 0; j < 8; ++j) {
                if (j == i)
                    continue;
                // Colour is scored against the top picture and shape against the rim picture,
                // giving a sum of at most about 2. The decoration's own sum must be strictly
                // larger, so a tie with another number fails.
                EXPECT_GT(SameColours(doll, tops[i]) + SameShape(doll, rims[i]),
                          SameColours(doll, tops[j]) + SameShape(doll, rims[j]))
                    << saved[i] << " looks more like decoration " << j;
            }
        }
    }
    EXPECT_EQ(levels, 8);
}

} // namespace
