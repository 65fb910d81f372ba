/*
 * Draws small scenes and single calls into the 64x64 offscreen surface, reads pixels back and
 * compares their colours. The fixture fills an atlas by hand and sets up a camera, so a test can
 * add objects, call Draw() and know which pixel each one lands on. Two tests instead drive the
 * renderer between batch().Begin and End, so they do not go through the camera. The letterbox test
 * at the end is plain arithmetic and needs no GL context. Order matters throughout: objects and
 * component settings come first, then the draw, then the pixel reads, because Pixel sees what the
 * last draw left behind.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawParts.h"
#include "engine/render/Grayscale.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/Text.h"
#include "tests/render/GlFixture.h"

using namespace engine;

// A 64x64 screen showing world [-1, 1] x [-1, 1], with a tiny hand-made atlas:
//   "red" 2x2 red, "white" 2x2 white, "halves" 2x1 red|blue, "grey" 2x2 mid grey.
class RenderScene : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here; otherwise the renderer would be set up without a context.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(renderer.InitBare());
        const uint8_t R[4] = {255, 0, 0, 255}, W[4] = {255, 255, 255, 255}, B[4] = {0, 0, 255, 255},
                      G[4] = {128, 128, 128, 255};
        // page 8x2: red(0..1) white(2..3) halves(4..5, row 0) grey(6..7)
        std::vector<uint8_t> px(8 * 2 * 4);
        // Four bytes per texel, eight texels per row: put(5, 1, c) writes from byte (1 * 8 + 5) *
        // 4 = 52.
        auto put = [&](int x, int y, const uint8_t* c) { std::copy(c, c + 4, px.begin() + (y * 8 + x) * 4); };
        for (int y = 0; y < 2; ++y) {
            put(0, y, R), put(1, y, R), put(2, y, W), put(3, y, W), put(6, y, G), put(7, y, G);
            put(4, y, R), put(5, y, B);
        }
        Texture page;
        page.Create(8, 2, TextureFormat::Rgba, px.data(), false);
        renderer.atlas().AddPage(std::move(page));
        // The numbers are page, x, y, width and height in texels. They must match the layout
        // painted above: "halves" starts at x = 4 and is one row high, so it takes in one red and
        // one blue texel.
        renderer.atlas().AddSprite("red", {0, 0, 0, 2, 2});
        renderer.atlas().AddSprite("white", {0, 2, 0, 2, 2});
        renderer.atlas().AddSprite("halves", {0, 4, 0, 2, 1});
        renderer.atlas().AddSprite("grey", {0, 6, 0, 2, 2});

        eng.SetScreenSize(kSize, kSize);
        GameObject* camObj = eng.world.Create("Main Camera");
        auto* cam = camObj->Add<Camera>();
        // Half the visible height, so 2 world units fill 64 pixels, 32 per unit. A world point
        // lands on pixel ((x + 1) * 32, (1 - y) * 32): (-0.5, 0.5) is pixel (16, 16), the middle
        // of the upper left quarter.
        cam->orthographicSize = 1;
        cam->backgroundColor = {0, 0, 0, 1};
    }
    // Creates the object at the root, so the order of calls is the tree order that breaks ties
    // between equal sorting orders. The component is returned so that a test can change it further
    // or reach its object.
    SpriteRenderer* Sprite(const char* name, const char* sprite, Vec2 at, Vec2 size, int order = 0, Color tint = {}) {
        GameObject* o = eng.world.Create(name);
        o->SetLocalPosition({at.x, at.y, 0});
        auto* sr = o->Add<SpriteRenderer>();
        sr->sprite.name = sprite;
        sr->size = size;
        sr->sortingOrder = order;
        sr->color = tint;
        return sr;
    }
    void Draw() { renderer.DrawFrame(eng, kSize, kSize); }

    Engine eng;
    // Constructed before SetUp runs, when the first test has no GL context yet, so the GL work
    // waits for InitBare. Being declared after the engine, it is also destroyed before it.
    Renderer renderer;
};

TEST_F(RenderScene, SortsTintsFlipsAndSkipsInactiveInOneDrawCall) {
    // Drawn first in the tree but in front by sorting order.
    Sprite("Front", "white", {-0.5f, 0.5f}, {1, 1}, 1, {0, 1, 0, 1});
    // Covers the whole screen in red, and comes before the other sprites of order 0 so that they
    // land on top of it.
    Sprite("Back", "red", {0, 0}, {2, 2}, 0);
    // Same order: the later one in the tree is on top.
    Sprite("A", "white", {0.5f, 0.5f}, {1, 1}, 0, {0, 0, 1, 1});
    // Exactly the same rectangle as "A", so the pixel is yellow if the tie goes to the later
    // object and blue if it does not.
    Sprite("B", "white", {0.5f, 0.5f}, {1, 1}, 0, {1, 1, 0, 1});
    Sprite("Flipped", "halves", {-0.5f, -0.5f}, {1, 1})->flipX = true;
    // Blending gives green and blue 0.5 * 255 + 0.5 * 0, about 128, while red stays at 255.
    Sprite("Faded", "white", {0.5f, -0.5f}, {1, 1}, 0, {1, 1, 1, 0.5f});
    // This one and the next are full-screen white at the highest order, so if either were drawn it
    // would spoil all the colour checks below.
    Sprite("Off", "white", {0, 0}, {2, 2}, 5)->gameObject().SetActive(false);
    Sprite("Disabled", "white", {0, 0}, {2, 2}, 5)->SetEnabled(false);
    Draw();

    EXPECT_TRUE(Near(Pixel(16, 16), {0, 255, 0, 255})) << "sorting order beats tree order";
    EXPECT_TRUE(Near(Pixel(48, 16), {255, 255, 0, 255})) << "later in the tree draws on top";
    EXPECT_TRUE(Near(Pixel(8, 48), {0, 0, 255, 255})) << "flipped: blue half on the left";
    EXPECT_TRUE(Near(Pixel(24, 48), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(48, 48), {255, 128, 128, 255})) << "half-transparent white over red";
    EXPECT_EQ(renderer.LastStats().drawCalls, 1) << "one page, one shader: one batch";
    // Eight sprites were made; the inactive and the disabled one must not be counted.
    EXPECT_EQ(renderer.LastStats().quads, 6);
}

TEST_F(RenderScene, OverlayGrayscaleScratchAndParticlesDraw) {
    Sprite("Grey", "red", {-0.5f, 0.5f}, {1, 1})->gameObject().Add<Grayscale>();
    auto* ov = Sprite("Overlay", "grey", {0.5f, 0.5f}, {1, 1});
    ov->gameObject().Add<OverlayColor>()->SetOverlayColor({1, 0, 0, 1});
    auto* cardSprite = Sprite("Card", "white", {-0.5f, -0.5f}, {1, 1});
    auto* card = cardSprite->gameObject().Add<ScratchCard>();
    // The card is 32 pixels wide, so one mask texel covers 2 screen pixels.
    card->maskWidth = card->maskHeight = 16;
    card->ResetMask();
    GameObject* fxObj = eng.world.Create("Sparkles");
    fxObj->SetLocalPosition({0.5f, -0.5f, 0});
    auto* fx = fxObj->Add<ParticleEffect>();
    // No speed, no gravity, a constant size and a long life keep all three particles stacked on
    // the emitter, so the pixel at its centre is predictable whatever directions they were given.
    fx->speedMin = fx->speedMax = 0;
    fx->gravity = {0, 0};
    fx->startSize = fx->endSize = 0.5f;
    fx->startColor = {1, 0, 1, 1};
    fx->endTint = {1, 1, 1, 1};
    fx->lifetimeMin = fx->lifetimeMax = 10;
    fx->burstCount = 3;
    fx->Play();
    fx->Simulate(0.01f);
    Draw();

    // Red weighs about 0.299 in the grey: 0.299 * 255 is about 76.
    EXPECT_TRUE(Near(Pixel(16, 16), {76, 76, 76, 255})) << "grayscale of red";
    // overlay of 0.5 grey with red: r = 1 - 2 * 0.5 * 0 = 1, g = b = 1 - 2 * 0.5 * 1 = 0
    EXPECT_TRUE(Near(Pixel(48, 16), {255, 0, 0, 255}, 4));
    EXPECT_TRUE(Near(Pixel(16, 48), {255, 255, 255, 255})) << "a fresh erase card is covered";
    EXPECT_TRUE(Near(Pixel(48, 48), {255, 0, 255, 255})) << "particle quad";

    // Rub the left half of the card's mask away: only that rectangle goes up to the GPU.
    ScratchMask& m = card->Mask();
    // One dab at the centre of each row, radius 4 around x = 3.5, reaches no further than x = 7.5.
    // Screen pixel 4 falls in texel 2, well inside; pixel 28 falls in texel 14, untouched.
    for (int y = 0; y < 16; ++y)
        m.Dab(3.5f, float(y) + 0.5f, 4, 0.5f, false);
    Draw();
    EXPECT_TRUE(Near(Pixel(4, 48), {0, 0, 0, 255})) << "rubbed away";
    EXPECT_TRUE(Near(Pixel(28, 48), {255, 255, 255, 255})) << "still covered";
    EXPECT_TRUE(m.Dirty().Empty()) << "the upload took the dirty rectangle";
}

// A drawable of this file alone: the renderer draws it only through what the component itself puts in the list.
class Swatch : public DrawnComponentT<Swatch> {
public:
    static constexpr const char* kTypeName = "Swatch";
    Color color{0, 1, 0, 1};
    void Collect(DrawList& list) override {
        // The component checks its own enabled state here, and the "Off" swatch relies on it.
        // Order 2 puts it above the sprite of order 0.
        if (enabled())
            list.Add(*this, DrawLayer::Sprites, 2);
    }
    // Takes the corners of a 1x1 rectangle centred on the object and lets EffectShader pick the
    // shader from the object and the effect bits. That is how a Grayscale on the same object works
    // without being named here.
    void Draw(Renderer& r, uint8_t effects) override {
        Vec2 c[4];
        WorldRectCorners(gameObject(), {1, 1}, {0.5f, 0.5f}, c);
        Color overlay{};
        r.DrawRect(c, color, EffectShader(gameObject(), effects, nullptr, overlay));
    }
};

TEST_F(RenderScene, AComponentTheRendererNeverHeardOfDrawsItselfWithItsObjectsEffects) {
    Sprite("Under", "red", {0, 0}, {2, 2}, 0);
    auto swatch = [&](const char* name, Vec2 at) {
        GameObject* o = eng.world.Create(name);
        o->SetLocalPosition({at.x, at.y, 0});
        return o->Add<Swatch>();
    };
    swatch("Plain", {-0.5f, 0.5f});
    swatch("Grey", {0.5f, 0.5f})->gameObject().Add<Grayscale>();
    swatch("Off", {-0.5f, -0.5f})->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(16, 16), {0, 255, 0, 255})) << "its own order puts it over the sprite";
    // Green weighs about 0.587 in the grey: 0.587 * 255 is about 150.
    EXPECT_TRUE(Near(Pixel(48, 16), {150, 150, 150, 255}, 4)) << "a Grayscale beside it greys it";
    EXPECT_TRUE(Near(Pixel(16, 48), {255, 0, 0, 255})) << "disabled: it added nothing";
}

// The same strokes as on the erase card, with the opposite outcome: the black background shows
// until a place is rubbed. Clear() jumps to the finished state, which in this mode is the whole
// picture.
TEST_F(RenderScene, RevealCardShowsThePictureOnlyWhereRubbed) {
    auto* cardSprite = Sprite("Card", "white", {-0.5f, -0.5f}, {1, 1});
    auto* card = cardSprite->gameObject().Add<ScratchCard>();
    card->mode = ScratchMode::Reveal;
    card->maskWidth = card->maskHeight = 16;
    Draw();
    EXPECT_TRUE(Near(Pixel(16, 48), {0, 0, 0, 255})) << "nothing rubbed yet: nothing shows";
    ScratchMask& m = card->Mask();
    for (int y = 0; y < 16; ++y)
        m.Dab(3.5f, float(y) + 0.5f, 4, 0.5f, false);
    Draw();
    EXPECT_TRUE(Near(Pixel(4, 48), {255, 255, 255, 255})) << "rubbed: the picture comes out";
    EXPECT_TRUE(Near(Pixel(28, 48), {0, 0, 0, 255})) << "not rubbed yet";
    card->Clear();
    Draw();
    EXPECT_TRUE(Near(Pixel(28, 48), {255, 255, 255, 255})) << "cleared: the whole picture shows";
}

TEST_F(RenderScene, FillAmountCutsHorizontallyAndRadially) {
    // With the default view the corners span -1..1 over the whole screen. DrawFrame is not called,
    // so the black around the shapes comes from the clear in GlTest::SetUp.
    renderer.batch().Begin(ViewTransform{});
    PartialFill half{FillShape::Horizontal, 0.5f, 0, true};
    const Vec2 top[4] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}};
    renderer.DrawSprite("white", top, {1, 1, 1, 1}, false, false, ShaderKind::Sprite, {0, 0, 0, 0}, 0, &half);
    // A quarter turn clockwise from the top: the top-right quarter of the bottom quad.
    PartialFill quarter{FillShape::Radial360, 0.25f, 2, true};
    // Pixel rows 32 to 63, with the centre at (32, 48). The quarter that stays is x from 32 and y
    // from 32 to 47: (40, 36) is inside, (24, 36) is left of it and (40, 60) below it.
    const Vec2 bottom[4] = {{-1, -1}, {1, -1}, {1, 0}, {-1, 0}};
    renderer.DrawSprite("red", bottom, {1, 1, 1, 1}, false, false, ShaderKind::Sprite, {0, 0, 0, 0}, 0, &quarter);
    renderer.batch().End();

    EXPECT_TRUE(Near(Pixel(8, 16), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(56, 16), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(40, 36), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(24, 36), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(40, 60), {0, 0, 0, 255}));
}

TEST_F(RenderScene, TextDrawsInsideItsBox) {
    ASSERT_TRUE(renderer.font().Load("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
    renderer.batch().Begin(ViewTransform{});
    Affine2 at;
    renderer.DrawText("II", at, {-1, -0.5f}, {2, 1}, 1.2f, TextAlign::Center, 1, {1, 1, 0, 1});
    renderer.batch().End();
    int lit = 0;
    for (int x = 0; x < kSize; ++x)
        lit += Pixel(x, 32)[0] > 128;
    // The bounds are loose because the exact count depends on the glyph shapes: more than 2 shows
    // that something was drawn, fewer than 40 of 64 that it is not a solid block.
    EXPECT_GT(lit, 2) << "the letters cross the middle row";
    EXPECT_LT(lit, 40);
    for (int x = 0; x < kSize; x += 4)
        EXPECT_TRUE(Near(Pixel(x, 2), {0, 0, 0, 255})) << "nothing near the top";
}

TEST_F(RenderScene, InterfaceDrawsAboveSpritesFillsAndClipsToItsViewport) {
    Sprite("OnTop", "red", {0, 0}, {2, 2}, 100); // the highest sprite order still sits under the interface
    auto panel = [&](const char* name, GameObject* parent, Vec2 at, Vec2 size, Color c) {
        GameObject* o = eng.world.Create(name, parent);
        o->SetLocalPosition({at.x, at.y, 0});
        o->Add<RectSize>()->size = size;
        auto* img = o->Add<Image>();
        img->color = c;
        return img;
    };
    panel("Panel", nullptr, {-0.5f, 0.5f}, {1, 1}, {0, 0, 1, 1});
    auto* bar = panel("Bar", nullptr, {0.5f, 0.5f}, {1, 1}, {0, 1, 0, 1});
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Radial360;
    bar->fillOrigin = 2; // from the top, clockwise: a quarter is the upper right
    // The bar's centre is pixel (48, 16), so the quarter covers (56, 8) but not (40, 24), where
    // the red sprite shows through.
    bar->SetFillAmount(0.25f);
    // A viewport on the lower left quarter whose child reaches across the whole lower half.
    GameObject* view = eng.world.Create("Viewport");
    view->SetLocalPosition({-0.5f, -0.5f, 0});
    auto* rect = view->Add<RectSize>();
    rect->size = {1, 1};
    rect->clipChildren = true;
    // The position is relative to the viewport: -0.5 + 0.5 = 0 across and -0.5 down, so 2x1 units
    // fill the lower half. Clipping leaves x from 0 to 31, which is why (48, 48) stays red.
    panel("Content", view, {0.5f, 0}, {2, 1}, {1, 1, 0, 1});
    Draw();

    EXPECT_TRUE(Near(Pixel(16, 16), {0, 0, 255, 255})) << "interface over a sprite of order 100";
    EXPECT_TRUE(Near(Pixel(56, 8), {0, 255, 0, 255})) << "inside the quarter fill";
    EXPECT_TRUE(Near(Pixel(40, 24), {255, 0, 0, 255})) << "outside the quarter fill";
    EXPECT_TRUE(Near(Pixel(16, 48), {255, 255, 0, 255})) << "content inside the viewport";
    EXPECT_TRUE(Near(Pixel(48, 48), {255, 0, 0, 255})) << "content clipped outside the viewport";
}

TEST_F(RenderScene, TextLabelSitsWhereItsAlignmentSays) {
    ASSERT_TRUE(renderer.font().Load("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"));
    GameObject* o = eng.world.Create("Label");
    // As large as the screen, so the alignment alone decides which rows the letters fall in.
    o->Add<RectSize>()->size = {2, 2};
    auto* t = o->Add<Text>();
    t->text = "IIII";
    t->fontSize = 0.5f;
    t->color = {1, 1, 1, 1};
    auto litRows = [&](int from, int to) {
        int lit = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < kSize; ++x)
                lit += Pixel(x, y)[0] > 128;
        return lit;
    };
    struct Case {
        TextAlignment align;
        int litFrom, litTo; ///< rows where the letters must be; the rest of the screen stays dark
    } cases[] = {{TextAlignment::UpperCenter, 0, 20},
                 {TextAlignment::MiddleCenter, 22, 42},
                 {TextAlignment::LowerCenter, 44, 64}};
    for (const auto& c : cases) {
        t->alignment = c.align;
        // Each pass must start from a cleared picture: letters left over from the previous
        // alignment would break the equality below.
        Draw();
        EXPECT_GT(litRows(c.litFrom, c.litTo), 20) << int(c.align);
        // Equal counts mean that no lit pixel lies outside the expected rows.
        EXPECT_EQ(litRows(0, kSize), litRows(c.litFrom, c.litTo)) << int(c.align);
    }
}

TEST(RenderLetterbox, FitsTheScreenAspectAndMapsPointers) {
    struct Case {
        int dw, dh, sw, sh;
        Viewport want;
    } cases[] = {
        {540, 960, 540, 960, {0, 0, 540, 960}},
        {1080, 960, 540, 960, {270, 0, 540, 960}}, // wide window: bars left and right
        {540, 1200, 540, 960, {0, 120, 540, 960}}, // tall window: bars top and bottom
    };
    for (const auto& c : cases) {
        // The screen is scaled to the tighter side and centred. For 1080x960 the height limits the
        // scale to 1, leaving (1080 - 540) / 2 = 270 on each side.
        Viewport v = LetterboxViewport(c.dw, c.dh, c.sw, c.sh);
        EXPECT_EQ(v.x, c.want.x);
        EXPECT_EQ(v.y, c.want.y);
        EXPECT_EQ(v.width, c.want.width);
        EXPECT_EQ(v.height, c.want.height);
    }
    Viewport v = LetterboxViewport(1080, 960, 540, 960);
    // The bar is taken off first: 324 - 270 = 54 across; there is no bar above, so 96 stays.
    Vec2 s = WindowToScreen(v, 960, {270 + 54, 96}, 540, 960);
    EXPECT_FLOAT_EQ(s.x, 54);
    EXPECT_FLOAT_EQ(s.y, 96);
    v = LetterboxViewport(1080, 2400, 540, 960); // doubled, 240 px bars above and below
    // Here the scale of 2 is divided out as well: 540 / 2 = 270 and (1200 - 240) / 2 = 480, the
    // middle of the screen.
    s = WindowToScreen(v, 2400, {540, 240 + 960}, 540, 960);
    EXPECT_FLOAT_EQ(s.x, 270);
    EXPECT_FLOAT_EQ(s.y, 480);
}
