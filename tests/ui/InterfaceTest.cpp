#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// counts object pointer events on a sprite's touch area
class PressCounter : public ComponentT<PressCounter>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "PressCounter";
    int downs = 0;
    void OnPointerDown() override { ++downs; }
};

// a 540x960 screen over a camera of half-height 5 (96 pixels a world unit) and an event system
class InterfaceTest : public ::testing::Test {
protected:
    InterfaceTest() {
        GameObject* camObj = e.world.Create("Main Camera");
        camObj->SetPosition({0, 0, -10});
        cam = camObj->Add<Camera>();
        events = e.world.Create("EventSystem")->Add<EventSystem>();
    }

    // pixels with the origin top-left, as the backend injects them
    Vec2 ScreenOf(Vec2 world) {
        Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, float(e.ScreenHeight()) - s.y};
    }
    void Down(Vec2 w) {
        Vec2 s = ScreenOf(w);
        e.input.PointerDown(0, s.x, s.y);
        e.Frame(kFixedStep);
    }
    void Move(Vec2 w) {
        Vec2 s = ScreenOf(w);
        e.input.PointerMove(0, s.x, s.y);
        e.Frame(kFixedStep);
    }
    void Up(Vec2 w) {
        Vec2 s = ScreenOf(w);
        e.input.PointerUp(0, s.x, s.y);
        e.Frame(kFixedStep);
    }
    void Tap(Vec2 w) {
        Down(w);
        Up(w);
    }
    GameObject* MakeButton(const char* name, Vec2 at, Vec2 size, int* clicks, GameObject* parent = nullptr) {
        GameObject* obj = e.world.Create(name, parent);
        obj->SetPosition({at.x, at.y, 0});
        obj->Add<RectSize>()->size = size;
        obj->Add<Image>();
        auto* b = obj->Add<Button>();
        if (clicks)
            b->onClick.AddListener([clicks] { ++*clicks; });
        return obj;
    }

    Engine e;
    Camera* cam = nullptr;
    EventSystem* events = nullptr;
};

} // namespace

TEST_F(InterfaceTest, PressOnButtonDoesNotReachTheSpriteUnderIt) {
    GameObject* sprite = e.world.Create("Sprite");
    sprite->Add<BoxArea>()->size = {4, 4};
    auto* counter = sprite->Add<PressCounter>();
    int clicks = 0;
    MakeButton("Button", {0, 0}, {2, 1}, &clicks);

    Down({0, 0});
    EXPECT_TRUE(e.input.IsPointerOverInterface());
    Up({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->downs, 0);

    // beside the button the sprite takes the press
    Tap({1.5f, 1.5f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_FALSE(e.input.IsPointerOverInterface());

    // a label is no hit target unless marked; an image with raycastTarget off lets the press through
    GameObject* label = e.world.Create("Label");
    label->Add<RectSize>()->size = {4, 4};
    label->Add<Text>()->text = "Cake 3";
    Tap({1.5f, 1.5f});
    EXPECT_EQ(counter->downs, 2);
    label->Get<Text>()->raycastTarget = true;
    Tap({1.5f, 1.5f});
    EXPECT_EQ(counter->downs, 2);
}

TEST_F(InterfaceTest, ButtonClicksAndSelection) {
    int parentClicks = 0, childClicks = 0;
    GameObject* colour = MakeButton("Colour", {0, 0}, {2, 2}, &parentClicks);
    GameObject* lock = MakeButton("Lock", {0, 0}, {1, 1}, &childClicks, colour);

    // the child is later in tree order, so on top: it takes the press
    std::vector<GameObject*> hits;
    events->RaycastAll({0, 0}, hits);
    EXPECT_EQ(hits, (std::vector<GameObject*>{lock, colour}));
    Tap({0, 0});
    EXPECT_EQ(childClicks, 1);
    EXPECT_EQ(parentClicks, 0);
    EXPECT_EQ(events->currentSelectedGameObject(), lock);

    // a switched-off button passes the press up to its parent's
    lock->Get<Button>()->SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(parentClicks, 1);
    EXPECT_EQ(events->currentSelectedGameObject(), colour);

    // not interactable: takes the press, no click, no selection
    colour->Get<Button>()->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(parentClicks, 1);
    colour->Get<Button>()->interactable = true;

    // release away from the button: no click
    Down({0, 0});
    Up({3, 3});
    EXPECT_EQ(parentClicks, 1);

    // a lock scaled to nothing no longer covers its button
    lock->Get<Button>()->SetEnabled(true);
    lock->SetLocalScale({0, 0, 0});
    Tap({0, 0});
    EXPECT_EQ(parentClicks, 2);
    EXPECT_EQ(childClicks, 1);

    // a press on nothing leaves the last pressed control selected
    Tap({4, 4});
    EXPECT_EQ(events->currentSelectedGameObject(), colour);

    // a hidden button takes nothing
    colour->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(parentClicks, 2);
}

TEST_F(InterfaceTest, ScrollNormalizedPositionInBothOrientations) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        GameObject* viewObj = e.world.Create("View");
        viewObj->Add<RectSize>()->size = {4, 4};
        viewObj->Add<Image>();
        auto* view = viewObj->Add<ScrollView>();
        view->horizontal = horizontal;
        view->vertical = !horizontal;
        view->inertia = false;
        GameObject* content = e.world.Create("Content", viewObj);
        content->Add<RectSize>()->size = horizontal ? Vec2{12, 4} : Vec2{4, 12};
        view->content = content;
        auto get = [&] {
            return horizontal ? view->HorizontalNormalizedPosition() : view->VerticalNormalizedPosition();
        };
        auto set = [&](float v) {
            horizontal ? view->SetHorizontalNormalizedPosition(v) : view->SetVerticalNormalizedPosition(v);
        };
        auto minEdge = [&] {
            Bounds b = content->Get<RectSize>()->WorldBounds();
            return horizontal ? b.Min().x : b.Min().y;
        };

        set(0);
        EXPECT_NEAR(minEdge(), -2, 1e-4f); // content's left (bottom) edge at the viewport's
        set(1);
        EXPECT_NEAR(minEdge(), -10, 1e-4f); // content's right (top) edge at the viewport's
        set(0.25f);
        EXPECT_NEAR(get(), 0.25f, 1e-5f);
        set(1.5f);
        EXPECT_NEAR(get(), 1.0f, 1e-5f);

        // a drag of 2 world units against the content moves it by 2 of its 8 units of range
        int begins = 0, ends = 0;
        view->onBeginDrag.AddListener([&] { ++begins; });
        view->onEndDrag.AddListener([&] { ++ends; });
        set(0.5f);
        Vec2 from{0, 0}, to = horizontal ? Vec2{-2, 0} : Vec2{0, -2};
        Down(from);
        Move({from.x + to.x * 0.5f, from.y + to.y * 0.5f});
        EXPECT_EQ(begins, 1);
        Move(to);
        Up(to);
        EXPECT_EQ(ends, 1);
        EXPECT_NEAR(get(), 0.75f, 1e-3f);
        e.RunFor(0.5);
        EXPECT_NEAR(get(), 0.75f, 1e-3f); // no inertia: it stays where the finger left it

        // with inertia it glides on, and stops at the end of the range
        view->inertia = true;
        set(0.25f);
        Down(from);
        Move({from.x + to.x * 0.5f, from.y + to.y * 0.5f});
        Move(to);
        Up(to);
        float atRelease = get();
        e.RunFor(0.5);
        EXPECT_GT(get(), atRelease);
        EXPECT_LE(get(), 1.0f);
        viewObj->SetActive(false);
    }
}

TEST_F(InterfaceTest, ButtonInsideScrollViewClicksOnTapButNotOnDrag) {
    GameObject* viewObj = e.world.Create("View");
    viewObj->Add<RectSize>()->size = {4, 4};
    viewObj->Add<Image>();
    auto* view = viewObj->Add<ScrollView>();
    view->inertia = false;
    GameObject* content = e.world.Create("Content", viewObj);
    content->Add<RectSize>()->size = {12, 4};
    view->content = content;
    int clicks = 0;
    MakeButton("Item", {0, 0}, {1, 1}, &clicks, content);

    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    Down({0, 0});
    Move({-1, 0});
    Up({-1, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(view->HorizontalNormalizedPosition() > 0);
}

TEST(InterfaceImage, FillAmountStaysWithinZeroAndOne) {
    Engine e;
    auto* img = e.world.Create("Bar")->Add<Image>();
    img->imageType = ImageType::Filled;
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (auto [in, want] : cases) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->FillAmount(), want) << in;
    }
    img->fillAmount = 7; // straight from scene data
    EXPECT_FLOAT_EQ(img->FillAmount(), 1.0f);
}

TEST_F(InterfaceTest, DropdownAndInputField) {
    GameObject* ddObj = e.world.Create("Mechanism");
    ddObj->SetPosition({0, 2, 0});
    ddObj->Add<RectSize>()->size = {3, 1};
    ddObj->Add<Image>();
    auto* dd = ddObj->Add<Dropdown>();
    dd->options = {"Priority", "RoundRobin"};
    std::vector<int> changes;
    dd->onValueChanged.AddListener([&](const BindValue& v) { changes.push_back(std::get<int>(v)); });
    Tap({0, 2});
    EXPECT_TRUE(dd->IsExpanded());
    dd->SetValue(1);
    EXPECT_FALSE(dd->IsExpanded());
    dd->SetValue(1);
    dd->SetValue(9); // kept within the list: still 1
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(dd->CaptionText(), "RoundRobin");

    GameObject* fieldObj = e.world.Create("Index");
    fieldObj->SetPosition({0, -2, 0});
    fieldObj->Add<RectSize>()->size = {3, 1};
    fieldObj->Add<Image>();
    auto* field = fieldObj->Add<InputField>();
    field->characterLimit = 3;
    Tap({0, -2});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(e.app.keyboardVisible);
    field->Insert("12");
    field->Insert("34");
    EXPECT_EQ(field->text, "123");
    field->Backspace();
    EXPECT_EQ(field->text, "12");
    field->SetText("ケーキ🎂x"); // the limit counts characters: three whole ones kept, none cut in half
    EXPECT_EQ(field->text, "ケーキ");
    field->SetText("é🎂");
    EXPECT_EQ(field->text, "é🎂");
    field->SetText("12");
    Tap({4, 4}); // a press elsewhere ends editing
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(e.app.keyboardVisible);
}

TEST_F(InterfaceTest, PointerRubsTheCardUnlessThePressLandsOnAButton) {
    GameObject* coat = e.world.Create("Coat");
    coat->Add<ScratchSurface>();
    GameObject* cardObj = e.world.Create("Card", coat);
    cardObj->Add<SpriteRenderer>()->size = {4, 4};
    auto* card = cardObj->Add<ScratchCard>();
    card->maskWidth = card->maskHeight = 64;
    int clicks = 0;
    MakeButton("Colour", {1, 1}, {1, 1}, &clicks);

    Down({1, 1}); // on the button: no stroke, even when the finger moves on over the card
    Move({-1, -1});
    Up({-1, -1});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(card->Progress(), 1.0f);

    Down({-1.5f, 0});
    Move({1.5f, 0});
    Up({1.5f, 0});
    EXPECT_LT(card->Progress(), 1.0f);
    // the stroke between the two frames left no gap: the middle of the card is bare
    EXPECT_EQ(card->Mask().At(32, 32), 0);
}
