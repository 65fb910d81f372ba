#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/render/Screenshot.h"
#include "tests/support/Missing.h"

using namespace engine;

namespace {

using Rgb = std::array<int, 3>;

// The demo camera shows 12 world units on 960 pixels: 80 pixels a unit, the origin in the middle of 540x960.
constexpr int kWidth = 540, kHeight = 960;
constexpr float kPixelsPerUnit = 80;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Rgb At(int x, int y) const {
        const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    // World point to the picture's pixel (rows from the top).
    Rgb AtWorld(float wx, float wy) const {
        return At(int(kWidth / 2 + wx * kPixelsPerUnit), int(kHeight / 2 - wy * kPixelsPerUnit));
    }
};

// A sprite of the packed textures: reads the texel at a point of its own art (pixels from its top-left).
struct AtlasArt {
    nlohmann::json manifest;
    std::vector<Picture> pages;
    bool Load(const std::string& dir) {
        std::ifstream in(dir + "/atlas.json");
        if (!in)
            return false;
        manifest = nlohmann::json::parse(in, nullptr, false);
        if (manifest.is_discarded())
            return false;
        for (const auto& page : manifest["pages"]) {
            Picture p;
            if (!ReadPng(dir + "/" + page.get<std::string>(), p.width, p.height, p.rgba))
                return false;
            pages.push_back(std::move(p));
        }
        return true;
    }
    // Art points are in the source picture's pixels; over the art budget every sprite is packed smaller.
    float Scale() const { return manifest.value("scale", 1.0f); }
    Rgb Texel(const std::string& sprite, int ax, int ay) const {
        const auto& s = manifest["sprites"][sprite];
        const int px = std::min(int(std::lround(float(ax) * Scale())), s["w"].get<int>() - 1);
        const int py = std::min(int(std::lround(float(ay) * Scale())), s["h"].get<int>() - 1);
        return pages[s["page"].get<size_t>()].At(s["x"].get<int>() + px, s["y"].get<int>() + py);
    }
    // Where that art point lands in the world for a sprite drawn at `center` with `size` world units.
    Rgb WorldOf(const std::string& sprite, int ax, int ay, float cx, float cy, float w, float h, float& wx,
                float& wy) const {
        const auto& s = manifest["sprites"][sprite];
        wx = cx + (float(ax) * Scale() / s["w"].get<float>() - 0.5f) * w;
        wy = cy + (0.5f - float(ay) * Scale() / s["h"].get<float>()) * h;
        return Texel(sprite, ax, ay);
    }
};

::testing::AssertionResult Near(Rgb got, Rgb want, int tol) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[size_t(i)] - want[size_t(i)]) > tol)
            return ::testing::AssertionFailure() << "got (" << got[0] << "," << got[1] << "," << got[2] << ") want ("
                                                 << want[0] << "," << want[1] << "," << want[2] << ")";
    return ::testing::AssertionSuccess();
}

int Channel(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Rgb Multiply(Rgb c, Rgb tint) {
    return {c[0] * tint[0] / 255, c[1] * tint[1] / 255, c[2] * tint[2] / 255};
}

// Overlay blend at full strength: darks multiply, lights screen.
Rgb Overlay(Rgb base, Rgb over) {
    Rgb out;
    for (size_t i = 0; i < 3; ++i) {
        float c = float(base[i]) / 255, o = float(over[i]) / 255;
        out[i] = Channel(c < 0.5f ? 2 * c * o : 1 - 2 * (1 - c) * (1 - o));
    }
    return out;
}

int Luma(Rgb c) {
    return Channel((0.299f * float(c[0]) + 0.587f * float(c[1]) + 0.114f * float(c[2])) / 255);
}

} // namespace

// The command QA runs: the demo scene played by its script, the last frame rendered offscreen to a PNG; the
// picture is checked at points whose colours follow from the art and the effect each object shows.
TEST(DemoScreenshot, ShowsEachEffectWithTheRealArt) {
    AtlasArt art;
    if (!art.Load(AssetsDir()))
        FROSTING_MISSING("the built atlas in " << AssetsDir());
    std::string shot = ::testing::TempDir() + "demo_shot.png", prefs = ::testing::TempDir() + "demo_prefs.json";
    std::remove(shot.c_str());
    // Leaks are the sanitizer run's business (SanitizerDemoRunTest); the GL driver's own would fail this one.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(FROSTING_BINARY_DIR) +
                      "/frosting --headless --scene Demo --script " + ScenesDir() +
                      "/Demo.script --seconds 4 --prefs " + prefs + " --screenshot " + shot + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Picture pic;
    ASSERT_TRUE(ReadPng(shot, pic.width, pic.height, pic.rgba)) << "no picture written";
    ASSERT_EQ(pic.width, kWidth);
    ASSERT_EQ(pic.height, kHeight);
    float x, y;

    EXPECT_TRUE(Near(pic.At(3, 3), {255, 244, 224}, 2)) << "cream background in the corner";

    // The white cupcake tinted strawberry.
    Rgb white = art.WorldOf("demo/tinted", 88, 170, -2.2f, 1.15f, 1.3f, 1.43f, x, y);
    EXPECT_TRUE(Near(pic.AtWorld(x, y), Multiply(white, {255, 122, 154}), 4)) << "tinted sprite";

    // The chocolate cake under a strawberry overlay comes out red, not darker as a tint would.
    Rgb chocolate = art.WorldOf("menu/cake_chocolate", 140, 190, 0, 1.15f, 1.6f, 1.6f, x, y);
    Rgb glazed = pic.AtWorld(x, y);
    EXPECT_TRUE(Near(glazed, Overlay(chocolate, {255, 122, 154}), 5)) << "overlay-coloured sprite";
    EXPECT_GT(glazed[0], chocolate[0] + 80);

    // The pink strawberry cake drawn grey, at its own brightness.
    Rgb pink = art.WorldOf("menu/cake_strawberry", 140, 190, 2.2f, 1.15f, 1.6f, 1.6f, x, y);
    int g = Luma(pink);
    EXPECT_TRUE(Near(pic.AtWorld(x, y), {g, g, g}, 4)) << "grayscale image";

    // The button's face, and its label drawn on it in the dark outline colour.
    Rgb face = art.WorldOf("demo/button", 390, 75, 0, 2.75f, 3, 1.07f, x, y);
    EXPECT_TRUE(Near(pic.AtWorld(x, y), face, 4)) << "button face";
    int ink = 0;
    for (int py = int(480 - 2.95f * 80); py < int(480 - 2.55f * 80); ++py)
        for (int px = 270 - 80; px < 270 + 80; ++px) {
            Rgb c = pic.At(px, py);
            ink += c[0] < 140 && c[2] < 140;
        }
    EXPECT_GT(ink, 300) << "the label's letters on the button";

    // The bar fills with the rubbed share of the card (about half): full near its left end, empty near its right.
    Rgb left = pic.AtWorld(-2.425f + 4.85f * 0.1f, -0.58f);
    EXPECT_TRUE(left[0] > 230 && left[1] > 100 && left[1] < 175 && left[2] > 130 && left[2] < 195)
        << "candy-pink fill, got " << left[0] << "," << left[1] << "," << left[2];
    EXPECT_TRUE(Near(pic.AtWorld(-2.425f + 4.85f * 0.95f, -0.58f), art.Texel("splash/bar_frame", 310, 55), 4))
        << "empty groove of the frame";

    // Where the three strokes passed the card shows the picture; below them the foil is still on.
    Rgb liner = art.WorldOf("demo/scratch_picture", 225, 380, -1.4f, -2.45f, 2.9f, 2.9f, x, y);
    EXPECT_TRUE(Near(pic.AtWorld(x, y), liner, 4)) << "rubbed: the cupcake's liner";
    Rgb sky = art.WorldOf("demo/scratch_picture", 100, 250, -1.4f, -2.45f, 2.9f, 2.9f, x, y);
    EXPECT_TRUE(Near(pic.AtWorld(x, y), sky, 4)) << "rubbed: the picture's sky";
    Rgb foil = art.WorldOf("demo/scratch_foil", 250, 480, -1.4f, -2.45f, 2.9f, 2.9f, x, y);
    EXPECT_TRUE(Near(pic.AtWorld(x, y), foil, 6)) << "not rubbed: the foil";
    EXPECT_FALSE(Near(foil, art.Texel("demo/scratch_picture", 250, 480), 20)) << "foil and picture must differ there";

    // The tap at (1.8, -3.1) 0.3 s before the end threw lemon sparkles around that point (below the star).
    int sparkle = 0;
    for (int py = int(480 + 2.95f * 80); py < int(480 + 4.2f * 80); ++py)
        for (int px = int(270 + 0.9f * 80); px < int(270 + 2.7f * 80); ++px) {
            Rgb c = pic.At(px, py);
            sparkle += c[0] > 220 && c[1] > 170 && c[2] < 160;
        }
    EXPECT_GT(sparkle, 40) << "sparkles where the player tapped";
    std::remove(shot.c_str());
    std::remove(prefs.c_str());
}
