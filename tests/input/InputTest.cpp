#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/Play.h"

using namespace engine;
using frosting::test::Play;

namespace {

// Writes each pointer event it gets as "<object> down|drag|up".
class Recorder final : public ComponentT<Recorder>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Recorder";
    explicit Recorder(std::vector<std::string>* out = nullptr) : out_(out) {}
    void OnPointerDown() override { Note("down"); }
    void OnPointerDrag() override { Note("drag"); }
    void OnPointerUp() override { Note("up"); }

private:
    void Note(const char* what) {
        if (out_)
            out_->push_back(gameObject().Name() + " " + what);
    }
    std::vector<std::string>* out_;
};

struct InputFixture : ::testing::Test {
    InputFixture() {
        GameObject* camObj = e.world.Create("Main Camera");
        camObj->SetPosition({0, 0, -10});
        camera = camObj->Add<Camera>();
        camera->orthographicSize = 5;
    }
    GameObject* Box(const char* name, Vec3 pos, Vec2 size = {1, 1}) {
        GameObject* o = e.world.Create(name);
        o->SetPosition(pos);
        o->Add<BoxArea>()->size = size;
        o->Add<Recorder>(&events);
        return o;
    }
    std::vector<std::string> Names(Vec2 p) {
        std::vector<std::string> out;
        for (TouchArea* a : e.input.RaycastAll(p))
            out.push_back(a->gameObject().Name());
        return out;
    }
    Engine e;
    Camera* camera = nullptr;
    Play play{e};
    std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(InputFixture, PressDragReleaseGoToTheTopmostAreaOnly) {
    Box("Back", {0, 0, 1});
    Box("Front", {0, 0, 0});
    play.Press({0.2f, 0.2f});
    play.MoveTo({3, 3}); // the drag follows the press even off the area
    play.Frames(1);      // and steps on frames without movement
    play.Release();
    EXPECT_EQ(events, (Strings{"Front down", "Front drag", "Front drag", "Front up"}));

    // a release with no press, and a press on empty space, reach nobody
    events.clear();
    play.Release();
    play.Tap(Vec2{4, 4});
    EXPECT_TRUE(events.empty());
}

TEST_F(InputFixture, RaycastOrdersBySortingOrderThenDepthThenTreeOrder) {
    Box("Far", {0, 0, 2});
    Box("Near", {0, 0, -1});
    GameObject* parent = Box("Parent", {0, 0, 0});
    GameObject* child = Box("Child", {0, 0, 0});
    child->SetParent(parent);
    GameObject* late = Box("Late", {0, 0, 0});
    EXPECT_EQ(Names({0, 0}), (Strings{"Near", "Late", "Child", "Parent", "Far"}));

    SpriteRenderer* farSprite = e.world.FindActive("Far")->Add<SpriteRenderer>();
    farSprite->sortingOrder = 5;
    EXPECT_EQ(Names({0, 0}).front(), "Far");

    // switched off and removed at run time, added back: only what is live is hit
    farSprite->sortingOrder = 0;
    late->Get<BoxArea>()->SetEnabled(false);
    e.world.Destroy(e.world.FindActive("Near")->Get<BoxArea>());
    play.Frames(1);
    parent->SetActive(false);
    EXPECT_EQ(Names({0, 0}), (Strings{"Far"}));
    late->Get<BoxArea>()->SetEnabled(true);
    late->Add<CircleArea>();
    EXPECT_EQ(Names({0, 0}), (Strings{"Late", "Late", "Far"}));
}

TEST_F(InputFixture, ShapesFollowTheirObjectsTransform) {
    GameObject* o = e.world.Create("Shape");
    o->SetPosition({2, 1, 0});
    o->SetLocalEuler({0, 0, 90});
    o->SetLocalScale({2, 2, 1});
    auto* box = o->Add<BoxArea>();
    box->size = {2, 0.5f}; // rotated a quarter turn and doubled: 1 wide, 4 tall in the world
    auto* circle = o->Add<CircleArea>();
    circle->radius = 0.25f;
    circle->offset = {0, 1}; // local +y points to world -x after the turn
    auto* poly = o->Add<PolygonArea>();
    // a concave "L": the notch at the top right is outside
    poly->points = {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};

    struct Case {
        Vec2 p;
        bool box, circle, poly;
    };
    const Case cases[] = {
        {{1.8f, 2.9f}, true, false, false},   // near the top of the tall box, in the L's notch
        {{2.6f, 1}, false, false, true},      // just outside its width, inside the L
        {{0, 1}, false, true, false},         // circle centre: 2 world units to -x
        {{0.45f, 1}, false, true, false},     // circle radius is 0.5 in the world
        {{0.3f, 1.55f}, false, false, false}, // just past it, in the L's notch
        {{3, 0}, false, false, true},         // the L's foot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(box->Contains(c.p), c.box);
        EXPECT_EQ(circle->Contains(c.p), c.circle);
        EXPECT_EQ(poly->Contains(c.p), c.poly);
    }
    EXPECT_NEAR(circle->WorldCenter().x, 0, 1e-5f);
}

TEST_F(InputFixture, PressOnInterfaceDoesNotReachTheObjectUnder) {
    Box("Sprite", {0, 0, 0});
    Vec2 lastAsked{-1, -1};
    // the interface covers the lower half of the screen
    e.input.interfaceRaycast = [&](Vec2 screen) {
        lastAsked = screen;
        return screen.y < e.ScreenHeight() / 2.0f - 1;
    };
    play.Press({0, -0.4f});
    EXPECT_TRUE(e.input.IsPointerOverInterface());
    play.Release();
    EXPECT_TRUE(events.empty());
    EXPECT_LT(lastAsked.y, 480);

    play.Tap(Vec2{0, 0.4f});
    EXPECT_FALSE(e.input.IsPointerOverInterface());
    EXPECT_EQ(events, (Strings{"Sprite down", "Sprite up"}));
}

TEST_F(InputFixture, PrimaryPointerFlagsAndScreenConvention) {
    Input& in = e.input;
    in.PointerDown(kMousePointerId, 100, 200); // top-left origin in, bottom-left out
    play.Frames(1);
    EXPECT_TRUE(in.PrimaryDown() && in.PrimaryHeld() && !in.PrimaryUp());
    EXPECT_EQ(in.PointerPosition(), (Vec2{100, 760}));
    play.Frames(1);
    EXPECT_TRUE(!in.PrimaryDown() && in.PrimaryHeld());
    in.PointerUp(kMousePointerId, 110, 200);
    play.Frames(1);
    EXPECT_TRUE(in.PrimaryUp() && !in.PrimaryHeld());
    EXPECT_EQ(in.PointerPosition().x, 110);

    // down and up inside one frame still shows both edges, and an object gets press and release
    Box("Quick", {0, 0, 0});
    in.PointerDown(kMousePointerId, 270, 480);
    in.PointerUp(kMousePointerId, 270, 480);
    play.Frames(1);
    EXPECT_TRUE(in.PrimaryDown() && in.PrimaryUp() && !in.PrimaryHeld());
    EXPECT_EQ(events, (Strings{"Quick down", "Quick up"}));

    in.KeyDown("Escape");
    play.Frames(1);
    EXPECT_TRUE(in.KeyPressed("escape"));
    play.Frames(1);
    EXPECT_FALSE(in.KeyPressed("escape"));
}

TEST_F(InputFixture, MultiTouchOffIgnoresASecondFinger) {
    Box("Left", {-2, 0, 0});
    Box("Right", {2, 0, 0});
    Input& in = e.input;
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        in.multiTouchEnabled = multi;
        events.clear();
        play.FingerDown(1, {-2, 0});
        play.FingerDown(2, {2, 0});
        EXPECT_EQ(in.TouchCount(), multi ? 2 : 1);
        EXPECT_EQ(in.GetTouch(0).fingerId, 1);
        // the first finger stays primary and the only one pressing an object
        play.FingerUp(2);
        EXPECT_TRUE(in.PrimaryHeld());
        EXPECT_FALSE(in.PrimaryUp());
        play.FingerUp(1);
        EXPECT_TRUE(in.PrimaryUp());
        EXPECT_EQ(events.front(), "Left down");
        EXPECT_EQ(events.back(), "Left up");
        play.Frames(1);
        EXPECT_EQ(in.TouchCount(), 0);
    }
    // with multi-touch off a finger ignored while the first was down stays ignored after the first lifts
    play.FingerDown(1, {-2, 0});
    play.FingerDown(2, {2, 0});
    play.FingerUp(1);
    play.Frames(1);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.PrimaryHeld());
}

TEST_F(InputFixture, HandlersRemovedDuringAPressStopGettingEvents) {
    GameObject* egg = Box("Egg", {0, 0, 0});
    play.Press({0, 0});
    e.world.Destroy(egg->Get<Recorder>());
    e.world.Destroy(egg->Get<BoxArea>());
    play.Frames(1);
    play.Release();
    EXPECT_EQ(events, (Strings{"Egg down"}));
    GameObject* other = Box("Other", {0, 0, 0});
    e.world.Destroy(other);
    play.Tap(Vec2{0, 0}); // the object's destruction ends at the frame's end: nothing lingers
    EXPECT_EQ(events, (Strings{"Egg down"}));
}

TEST(InputFingers, PlatformFingersTakeTheSmallestFreeIdAndKeepIt) {
    Input in;
    constexpr int64_t a = 9000000001, b = -7, c = 42;
    EXPECT_EQ(in.FingerPointerId(a, false), -1) << "a finger never seen landing has no id";
    EXPECT_EQ(in.FingerPointerId(a, true), 1) << "0 is the mouse";
    EXPECT_EQ(in.FingerPointerId(b, true), 2);
    EXPECT_EQ(in.FingerPointerId(a, false), 1) << "a moving finger keeps its id";
    in.FingerLifted(a);
    EXPECT_EQ(in.FingerPointerId(a, false), -1);
    EXPECT_EQ(in.FingerPointerId(c, true), 1) << "the lifted finger's id is free again";
    EXPECT_EQ(in.FingerPointerId(a, true), 3);
    in.CancelAll(); // the game was covered while fingers were down: their lifts never come
    EXPECT_EQ(in.FingerPointerId(a, false), -1) << "a cancelled finger's late move or lift is ignored";
    EXPECT_EQ(in.FingerPointerId(b, true), 1) << "every id is free again";
}

TEST(CameraConversion, ScreenToWorldAtTwoScreenSizes) {
    struct Case {
        int w, h;
        Vec2 screen;
        Vec2 world;
    };
    // orthographic size 12.28 is half the height; the width follows the aspect
    const Case cases[] = {
        {540, 960, {270, 480}, {1, 2}},
        {540, 960, {0, 0}, {1 - 12.28f * 540 / 960, 2 - 12.28f}},
        {540, 960, {540, 960}, {1 + 12.28f * 540 / 960, 2 + 12.28f}},
        {1200, 1920, {600, 960}, {1, 2}},
        {1200, 1920, {0, 1920}, {1 - 12.28f * 1200 / 1920, 2 + 12.28f}},
        {1200, 1920, {900, 480}, {1 + 12.28f * 0.625f * 0.5f, 2 - 12.28f * 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.screen.x << "," << c.screen.y);
        Engine e;
        e.SetScreenSize(c.w, c.h);
        GameObject* o = e.world.Create("Main Camera");
        o->SetPosition({1, 2, -10});
        auto* cam = o->Add<Camera>();
        cam->orthographicSize = 12.28f;
        ASSERT_EQ(Camera::Main(), cam);
        Vec3 w = cam->ScreenToPlanePoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, 0, 1e-6f); // depth -(camera z) lands on the plane z = 0
        Vec3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 4}).z, -6, 1e-6f);
    }
}

// The engine wires the ray cast to the sprites itself, so a scene plays the same here as in the game.
TEST(InputScene, TapOnOverlappingAreasReachesTheHigherSortingOrderOfAScene) {
    Engine e;
    Play play{e};
    SceneLoader::LoadText(e.world, R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Top", "position": [0, 0, 1], "components": [
            {"type": "SpriteRenderer", "sortingOrder": 3}, {"type": "BoxArea", "size": [2, 2]}]},
        {"name": "Under", "position": [0, 0, 0], "components": [
            {"type": "SpriteRenderer", "sortingOrder": 1}, {"type": "BoxArea", "size": [2, 2]}]}
    ]})",
                          "scenes/Overlap.json");
    play.Frames(1);
    play.Press({0.5f, 0.5f});
    ASSERT_NE(e.input.PressedObject(), nullptr);
    EXPECT_EQ(e.input.PressedObject()->Name(), "Top");
    play.Release();
}
