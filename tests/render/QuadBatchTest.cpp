/*
 * Drives QuadBatch directly on the 64x64 offscreen surface of GlTest, then reads pixels back to
 * check the colours and reads the batch's counters to check when draws are issued. Quads are given
 * in clip coordinates, so a unit is 32 pixels and the point (0.5, 0.5) lands on pixel (48, 16),
 * rows counted from the top. The PNG test needs no batch: it sends a cleared screen through a file
 * and back.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/QuadBatch.h"
#include "engine/render/Texture.h"
#include "tests/render/GlFixture.h"

using namespace engine;

namespace {
// A quad covering [x0,x1]x[y0,y1] in clip-sized world units, whole texture.
void Rect(QuadBatch& b, const DrawState& s, float x0, float y0, float x1, float y1, Color c, uint32_t extra = 0) {
    uint32_t col = PackColor(c);
    // Corners run counter-clockwise from the bottom left. The v coordinate is 1 at the bottom, so
    // the texture's first row ends up at the top; the last two fields give the same corner again
    // on a 0 to 65535 scale.
    Vertex q[4] = {{x0, y0, 0, 1, col, extra, 0, 65535},
                   {x1, y0, 1, 1, col, extra, 65535, 65535},
                   {x1, y1, 1, 0, col, extra, 65535, 0},
                   {x0, y1, 0, 0, col, extra, 0, 0}};
    b.Quad(s, q);
}
} // namespace

class RenderBatch : public GlTest {};

TEST_F(RenderBatch, DrawsTintedQuadsInOneCallAndBreaksOnTextureChange) {
    QuadBatch batch;
    ASSERT_TRUE(batch.Init());
    Texture other;
    const uint8_t blue[4] = {0, 0, 255, 255};
    other.Create(1, 1, TextureFormat::Rgba, blue);

    batch.Begin(ViewTransform{}); // world = clip
    DrawState white{batch.WhiteTexture()};
    Rect(batch, white, -1, -1, 0, 0, {1, 0, 0, 1});  // red, bottom left
    Rect(batch, white, 0, 0, 1, 1, {0, 1, 0, 0.5f}); // half green, top right
    // Both quads share a texture and a shader, so they are still waiting in the batch.
    EXPECT_EQ(batch.Stats().drawCalls, 0);
    Rect(batch, DrawState{other.Name()}, -1, 0, 0, 1, {1, 1, 1, 1}); // blue texture, top left
    EXPECT_EQ(batch.Stats().drawCalls, 1) << "the texture change ends the first batch";
    batch.End();
    EXPECT_EQ(batch.Stats().drawCalls, 2);
    EXPECT_EQ(batch.Stats().quads, 3);

    EXPECT_TRUE(Near(Pixel(16, 48), {255, 0, 0, 255}));
    // Half-opaque green over the black clear colour: 0.5 * 255 rounds to 128.
    EXPECT_TRUE(Near(Pixel(48, 16), {0, 128, 0, 255}));
    EXPECT_TRUE(Near(Pixel(16, 16), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(48, 48), {0, 0, 0, 255}));
}

TEST_F(RenderBatch, EffectShadersChangeTheColour) {
    QuadBatch batch;
    ASSERT_TRUE(batch.Init());
    batch.Begin(ViewTransform{});
    GLuint w = batch.WhiteTexture();
    // Grayscale of pure red is its luminance.
    Rect(batch, {w, 0, ShaderKind::Grayscale}, -1, -1, 0, 0, {1, 0, 0, 1});
    // Overlay of mid grey (0.5) with blue at full strength: lights screen, so (0,0,1) -> (0,0,1) and r,g -> 0.
    Rect(batch, {w, 0, ShaderKind::Overlay}, 0, -1, 1, 0, {0.25f, 0.25f, 0.25f, 1}, PackColor({0, 0, 1, 1}));
    // Scratch mask: a 2x1 alpha mask, left erased, right covered.
    Texture mask;
    const uint8_t m[2] = {0, 255};
    mask.Create(2, 1, TextureFormat::Alpha, m, false);
    Rect(batch, {w, mask.Name(), ShaderKind::Scratch}, -1, 0, 1, 1, {1, 1, 0, 1});
    batch.End();
    // One draw for each shader kind, since a batch can't span two shaders.
    EXPECT_EQ(batch.Stats().drawCalls, 3);

    // Red's share of the luminance: 0.299 * 255 = 76.
    EXPECT_TRUE(Near(Pixel(16, 48), {76, 76, 76, 255}));
    // overlay: base 0.25 < 0.5 so 2*base*blend = (0, 0, 0.5)
    EXPECT_TRUE(Near(Pixel(48, 48), {0, 0, 128, 255}));
    EXPECT_TRUE(Near(Pixel(16, 16), {0, 0, 0, 255})) << "erased half shows the background";
    EXPECT_TRUE(Near(Pixel(48, 16), {255, 255, 0, 255}));
}

TEST_F(RenderBatch, ScreenshotRoundTripsThroughPng) {
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    auto px = ReadPixels(0, 0, kSize, kSize);
    std::string path = ::testing::TempDir() + "render_shot.png";
    ASSERT_TRUE(WritePng(path, kSize, kSize, px));
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadPng(path, w, h, back));
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    EXPECT_EQ(back, px);
    // Byte 1 is the first pixel's green. 0.5 * 255 = 127.5 may be stored as 127 or 128, hence the
    // tolerance.
    EXPECT_NEAR(back[1], 128, 1);
    std::remove(path.c_str());
}
