/*
 * Checks the built assets against the sources they were made from, so the asset build has to run
 * first. The atlas tests share a fixture that parses the manifest and decodes its pages to RGBA
 * before each test; they then compare sprites with the SVG files, sprite boxes with one another,
 * and border pixels with the padding around them. The sound test needs no fixture: it walks the
 * recipes, works out where the built Ogg file of each one lies, decodes it and judges its level,
 * length and loop seam.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// Pixels of repeated edge on each side of a sprite. Neighbours each bring their own, so two
// sprites lie at least 4 apart.
constexpr int kPadding = 2;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Page {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Rows run one after another at 4 bytes a pixel: on a page 100 wide, (3, 2) starts at byte
    // 812. Nothing is range-checked, and size_t keeps the product out of int.
    const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

// Pages are kept in manifest order, because a sprite names its page by index. A failed ASSERT in
// SetUp skips the test body.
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
            // The final 4 asks for RGBA whatever the file holds; channels merely receives the
            // file's own count.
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
    // Wants whole numbers without a unit, width before height, inside the opening tag. The
    // whitespace before width keeps stroke-width from matching.
    const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg")
            continue;
        std::string name = fs::relative(entry.path(), art).replace_extension().generic_string();
        names.insert(name);
        ASSERT_TRUE(manifest["sprites"].contains(name)) << name;
        const auto& s = manifest["sprites"][name];
        std::smatch m;
        // The match holds iterators into this string, so it needs a name and has to outlive the
        // use of m.
        const std::string text = ReadText(entry.path());
        ASSERT_TRUE(std::regex_search(text, m, size)) << name << " needs width and height in px";
        // the art over the download's pixel budget is packed at one smaller scale
        const double scale = manifest.value("scale", 1.0);
        // A width of 101 at scale 0.5 rounds to 51, with one pixel of slack; a 1 px side at 0.25
        // rounds to 0 and is lifted to 1.
        EXPECT_NEAR(s["w"].get<int>(), std::max(1.0, std::round(std::stoi(m[1]) * scale)), 1) << name;
        EXPECT_NEAR(s["h"].get<int>(), std::max(1.0, std::round(std::stoi(m[2]) * scale)), 1) << name;
    }
    // Every source was found above, so equal counts leave no room for extra sprites.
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
            // Two boxes are clear of each other when one axis separates them. With a at x 2 and 10
            // wide, a box to its right has to start at 16 or later, unless the two lie apart
            // vertically.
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
            for (int i = 0; i < w; i += 7) {
                EXPECT_EQ(0, std::memcmp(p.At(x + i, y - d), p.At(x + i, y), 4)) << name << " top";
                EXPECT_EQ(0, std::memcmp(p.At(x + i, y + h - 1 + d), p.At(x + i, y + h - 1), 4)) << name;
            }
            for (int i = 0; i < h; i += 7) {
                EXPECT_EQ(0, std::memcmp(p.At(x - d, y + i), p.At(x, y + i), 4)) << name << " left";
                EXPECT_EQ(0, std::memcmp(p.At(x + w - 1 + d, y + i), p.At(x + w - 1, y + i), 4)) << name;
            }
        }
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
        fs::path ogg = ext == ".tune" ? data / rel : data / "sounds" / rel;
        ogg.replace_extension(".ogg");
        engine::PcmData pcm;
        std::string error;
        ASSERT_TRUE(engine::LoadSoundFile(ogg.string(), pcm, &error)) << ogg << ": " << error;
        EXPECT_EQ(pcm.sampleRate, 22050) << rel;
        EXPECT_EQ(pcm.channels, 1) << rel;
        // Needed before front and back below, which are undefined on an empty vector.
        ASSERT_FALSE(pcm.samples.empty()) << rel;
        int peak = 0;
        // Widened first: the absolute value of -32768 does not fit in 16 bits.
        for (int16_t v : pcm.samples)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 3000) << rel << " is nearly silent";
        EXPECT_LT(peak, 32000) << rel << " clips";
        if (ext == ".sfx") {
            EXPECT_LT(pcm.Duration(), 1.5) << rel << ": effects stay short";
        } else {
            const int jump = std::abs(int(pcm.samples.back()) - int(pcm.samples.front()));
            EXPECT_LT(jump, 2500) << rel << " clicks where it loops";
            EXPECT_LT(pcm.Duration(), 12.0) << rel << ": keep tunes small for the download";
        }
    }
    // Fails if the walk finds few or no recipes, when the loop would check next to nothing.
    EXPECT_GE(count, 12);
}

} // namespace
