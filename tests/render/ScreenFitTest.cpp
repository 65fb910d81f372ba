#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/ui/EdgeAnchor.h"
#include "engine/ui/RectSize.h"
#include "tests/support/Play.h"

using namespace engine;

namespace {

// A game camera: laid out at 12.28 half height, 13.8 across, the play area at most 3:4.
struct ScreenFit : ::testing::Test {
    Engine e;
    frosting::test::Play play{e};
    Camera* cam = nullptr;
    void SetUp() override {
        GameObject* o = e.world.Create("Main Camera");
        o->SetPosition({0, 0, -10});
        cam = o->Add<Camera>();
        cam->orthographicSize = 12.28f;
        cam->designWidth = 13.8f;
        cam->playAspect = 0.75f;
    }
    GameObject* Anchored(const char* name, Vec2 at, Vec2 size, Vec2 corner, Vec2 offset) {
        GameObject* o = e.world.Create(name);
        o->SetPosition({at.x, at.y, 0});
        o->Add<RectSize>()->size = size;
        auto* a = o->Add<EdgeAnchor>();
        a->corner = corner;
        a->offset = offset;
        return o;
    }
};

TEST_F(ScreenFit, NarrowScreensKeepTheDesignWidthAndWideOnesKeepTheHeight) {
    struct Case {
        int w, h;
        float halfHeight, playHalfWidth, viewHalfWidth;
    };
    const Case cases[] = {
        {540, 960, 12.28f, 6.9075f, 6.9075f}, // the shape the scenes were laid out on
        {1080, 2400, 15.333f, 6.9f, 6.9f},    // 20:9: the height grows, the width stays
        {1170, 2532, 14.931f, 6.9f, 6.9f},    // 19.5:9
        {1536, 2048, 12.28f, 9.21f, 9.21f},   // 4:3: more wall at the sides
        {1280, 720, 12.28f, 9.21f, 21.831f},  // a landscape window: a 3:4 play area, backdrop beside it
    };
    for (const Case& c : cases) {
        e.SetScreenSize(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(cam->HalfHeight(), c.halfHeight, 2e-3f);
        EXPECT_NEAR(cam->PlayRect().right, c.playHalfWidth, 2e-3f);
        EXPECT_NEAR(cam->PlayRect().left, -c.playHalfWidth, 2e-3f);
        EXPECT_NEAR(cam->ViewRect().right, c.viewHalfWidth, 2e-3f);
        // the pointer goes through the same view the picture shows
        Vec3 corner = cam->ScreenToWorldPoint({float(c.w), float(c.h), 0});
        EXPECT_NEAR(corner.y, c.halfHeight, 2e-3f);
        EXPECT_NEAR(cam->WorldToScreenPoint({0, cam->HalfHeight(), 0}).y, float(c.h), 0.05f);
    }
    // the tablet size a scene chose for itself stays: it is wider than the phones
    cam->orthographicSize = 9.31f;
    e.SetScreenSize(1200, 1920);
    EXPECT_FLOAT_EQ(cam->HalfHeight(), 9.31f);
}

TEST_F(ScreenFit, NothingBesideANarrowedPlayAreaTakesAPress) {
    e.SetScreenSize(1280, 720);
    GameObject* parked = e.world.Create("Parked");
    parked->SetPosition({12.5f, 0, 0});
    parked->Add<BoxArea>()->size = {3, 3};
    GameObject* inPlay = e.world.Create("InPlay");
    inPlay->SetPosition({8.5f, 0, 0});
    inPlay->Add<BoxArea>()->size = {1, 1};
    play.Advance(0.1);
    EXPECT_EQ(e.input.Raycast({12.5f, 0}), nullptr) << "on screen, but beside the play area";
    ASSERT_NE(e.input.Raycast({8.5f, 0}), nullptr);
    EXPECT_EQ(&e.input.Raycast({8.5f, 0})->gameObject(), inPlay);
}

TEST_F(ScreenFit, AnchoredControlsFollowTheEdgesTheSafeAreaAndTheBanner) {
    e.SetScreenSize(1080, 2400);
    GameObject* home = Anchored("Home", {-5.6f, 11}, {1.6f, 1.6f}, {-1, 1}, {1.3f, -1.3f});
    home->Get<EdgeAnchor>()->minDp = 48;
    GameObject* low = Anchored("Low", {0, -14}, {6, 2}, {0, 0}, {0, -14});
    low->Get<EdgeAnchor>()->keepInside = true;
    GameObject* panel = e.world.Create("Panel");
    panel->SetPosition({10, 1.2f, 0});
    GameObject* out = Anchored("PanelOut", {10, 1.2f}, {0, 0}, {1, 0}, {1.9f, 1.2f});
    out->Get<EdgeAnchor>()->carry.push_back(panel);
    play.Advance(0.1);

    float dp = DpInWorld(); // 3 px at 1080 wide, 15.33 units over 1200 px
    EXPECT_NEAR(dp, 3 * 2 * 15.333f / 2400, 1e-4f);
    EXPECT_NEAR(home->Position().x, -6.9f + 1.3f, 1e-3f);
    EXPECT_NEAR(home->Position().y, 15.333f - 1.3f, 2e-3f);
    EXPECT_GE(home->Get<RectSize>()->size.x, 48 * dp - 1e-4f) << "a finger's size on a dense screen";
    // kept clear of the banner: 50 dp tall, and 8 dp above it, and 8 dp more of margin
    EXPECT_NEAR(low->Position().y - 1, -15.333f + 58 * dp + 8 * dp, 2e-3f);
    EXPECT_NEAR(out->Position().x, 6.9f + 1.9f, 1e-3f);
    EXPECT_NEAR(panel->Position().x, out->Position().x, 1e-3f) << "the parked panel went with its place";

    // a notch on the left and a turn to a wider screen move them again, the same frame they are seen
    e.safeArea.left = 90;
    e.SetScreenSize(1536, 2048);
    play.Advance(0.1);
    float u = cam->UnitsPerPixel();
    EXPECT_NEAR(home->Position().x, -9.21f + 90 * u + 1.3f, 2e-3f);
    EXPECT_NEAR(out->Position().x, 9.21f + 1.9f, 2e-3f);
    EXPECT_NEAR(panel->Position().x, out->Position().x, 1e-3f);
    // a panel that left its parking place stays where it went
    panel->SetPosition({5, 1.2f, 0});
    e.SetScreenSize(1080, 2400);
    play.Advance(0.1);
    EXPECT_NEAR(panel->Position().x, 5, 1e-3f);
}

TEST_F(ScreenFit, ASwitchWithNoRoomBesideTheTitleStacksUnderItsNeighbour) {
    GameObject* title = e.world.Create("TitleArea");
    title->SetPosition({0, 9.1f, 0});
    title->Add<RectSize>()->size = {10.2f, 2.4f};
    GameObject* music = Anchored("Music", {-5.85f, 11.15f}, {1.85f, 1.85f}, {-1, 1}, {1.1f, -1.05f});
    GameObject* sound = Anchored("Sound", {-3.85f, 11.15f}, {1.85f, 1.85f}, {-1, 1}, {5.2f, -1.05f});
    for (GameObject* o : {music, sound}) {
        o->Get<EdgeAnchor>()->minDp = 48;
        o->Get<EdgeAnchor>()->keepInside = true;
    }
    auto* a = sound->Get<EdgeAnchor>();
    a->clearOf = title;
    a->crowdedOffset = {1.1f, -4.3f};
    a->stackUnder = music;
    auto apart = [](GameObject* p, GameObject* q) {
        Vec2 hp = p->Get<RectSize>()->size * 0.5f, hq = q->Get<RectSize>()->size * 0.5f;
        return std::abs(p->Position().x - q->Position().x) >= hp.x + hq.x ||
               std::abs(p->Position().y - q->Position().y) >= hp.y + hq.y;
    };
    struct Case {
        int w, h;
        bool stacked;
    };
    for (Case c : {Case{540, 960, false}, Case{1080, 2400, false}, Case{1536, 2048, true}, Case{1280, 720, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        e.SetScreenSize(c.w, c.h);
        play.Advance(0.1);
        EXPECT_EQ(sound->Position().y < music->Position().y - 1, c.stacked);
        EXPECT_TRUE(apart(sound, music));
        if (c.stacked) {
            EXPECT_TRUE(apart(sound, title)) << "the switch sits on the title";
        }
    }
}

} // namespace
