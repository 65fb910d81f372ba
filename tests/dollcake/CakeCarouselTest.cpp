#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/EdgeAnchor.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/Text.h"
#include "tests/dollcake/DollCakeFixture.h"

namespace {

class CakeCarousel : public DollCakeFixture {
protected:
    void OpenWith(int cakes) {
        // Saved before Open, since the choice is filled from the saved cakes when the scene comes
        // up; c % 8 gives neighbours different first pictures.
        for (int c = 0; c < cakes; ++c)
            SaveCake({c % 8, 1, 2, 3, 4, 5, 6, 7, 0});
        Open(0);
        play->Object(P("CakeSelect"))->SetActive(true);
        play->Advance(0.2);
    }
    float X(const std::string& path) { return play->PositionOf(P(path)).x; }
    std::string Label() { return play->Get<engine::Text>(P("CakeSelect/Carousel/Label"))->text; }
    float Middle() { return X("CakeSelect/Scroll/Viewport"); }
};

TEST_F(CakeCarousel, AFewCakesStandCentredInARowWithNoArrows) {
    OpenWith(3);
    const std::string row = "CakeSelect/Scroll/Viewport/Content/Cake";
    EXPECT_FALSE(play->Object(P("CakeSelect/Carousel"))->ActiveSelf());
    EXPECT_NEAR(X(row + "1"), Middle(), 0.01f);
    EXPECT_NEAR(X(row + "1") - X(row + "0"), Manager()->cakeButtonSpacing, 0.01f);
    EXPECT_NEAR(X(row + "2") - X(row + "1"), Manager()->cakeButtonSpacing, 0.01f);
}

TEST_F(CakeCarousel, ManyCakesScrollOneCakeAtATimeAndTheChosenOneIsTheCentredOne) {
    OpenWith(7);
    const std::string row = "CakeSelect/Scroll/Viewport/Content/Cake";
    ASSERT_TRUE(play->Object(P("CakeSelect/Carousel"))->ActiveSelf());
    EXPECT_NEAR(X(row + "0"), Middle(), 0.01f) << "the first stop centres the first cake";
    for (int i = 0; i < 2; ++i) {
        play->Tap(P("CakeSelect/Carousel/Right"));
        play->Advance(0.6); // the glide of one step
    }
    // Two steps from cake 0 reach cake 2, and the label counts from one.
    EXPECT_EQ(Label(), "Cake 3");
    EXPECT_NEAR(X(row + "2"), Middle(), 0.01f);
    // Four steps reach the end from here; the other two taps must change nothing.
    for (int i = 0; i < 6; ++i) {
        play->Tap(P("CakeSelect/Carousel/Right"));
        play->Advance(0.6);
    }
    EXPECT_EQ(Label(), "Cake 7"); // the last stays the last
    EXPECT_NEAR(X(row + "6"), Middle(), 0.01f);
    // a drag let go between two cakes glides to the nearer one
    const float y = play->PositionOf(P("CakeSelect/Scroll")).y;
    // Dragging to the right brings earlier cakes to the middle, here from the last back to the
    // sixth.
    play->Drag({Middle() - 1.0f, y}, {Middle() + 0.3f * 3 * Manager()->cakeButtonSpacing, y}, 0.4f);
    play->Advance(1.0);
    EXPECT_EQ(Label(), "Cake 6");
    EXPECT_NEAR(X(row + "5"), Middle(), 0.05f);
}

// The padding beside the first and the last cake is part of the strip: a drag that starts there (between the
// cake and the arrow over the window's edge) moves it.
TEST_F(CakeCarousel, ADragBesideTheFirstOrLastCakeMovesTheStrip) {
    OpenWith(5);
    const float y = play->PositionOf(P("CakeSelect/Scroll")).y;
    const float step = Manager()->cakeButtonSpacing;
    const float beside =
        0.5f * play->Object(P("CakeSelect/Scroll/Viewport/Content/Cake0"))->Get<engine::RectSize>()->size.x + 0.5f;
    ASSERT_FALSE(engine::ElementContains(*play->Object(P("CakeSelect/Carousel/Left")), {Middle() - beside, y}));
    play->Drag({Middle() - beside, y}, {Middle() - beside - 1.2f * step, y}, 0.4f); // left of the first
    play->Advance(1.0);
    EXPECT_EQ(Label(), "Cake 2");
    for (int i = 0; i < 3; ++i) {
        play->Tap(P("CakeSelect/Carousel/Right"));
        play->Advance(0.6);
    }
    ASSERT_EQ(Label(), "Cake 5");
    play->Drag({Middle() + beside, y}, {Middle() + beside + 1.2f * step, y}, 0.4f); // right of the last
    play->Advance(1.0);
    EXPECT_EQ(Label(), "Cake 4");
}

// On every screen shape the row of many cakes lies inside the view, and its arrows are a finger wide.
struct Screen {
    int w, h;
};
class CarouselOn : public CakeCarousel, public ::testing::WithParamInterface<Screen> {};
TEST_P(CarouselOn, TheRowAndItsFingerWideArrowsLieInsideTheView) {
    engine->SetScreenSize(GetParam().w, GetParam().h);
    OpenWith(5);
    engine::WorldRect view = engine::Camera::Main()->ViewRect();
    for (const char* part : {"CakeSelect", "CakeSelect/Carousel/Left", "CakeSelect/Carousel/Right"}) {
        engine::Bounds b = play->Object(P(part))->Get<engine::RectSize>()->WorldBounds();
        EXPECT_GE(b.Min().x, view.left) << part;
        EXPECT_LE(b.Max().x, view.right) << part;
        EXPECT_GE(b.Min().y, view.bottom) << part;
        if (std::string(part) != "CakeSelect") {
            EXPECT_GE(std::min(b.Size().x, b.Size().y) / engine::DpInWorld(), 47.0f) << part;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Screens, CarouselOn,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 2400}, Screen{1170, 2532}, Screen{1200, 1920},
                                           Screen{1536, 2048}, Screen{1280, 720}, Screen{720, 960}));

} // namespace
