#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "shell/ScrollRectSnap.h"

using namespace engine;

namespace {

constexpr float kItem = 4; // each item is as wide as the viewport

// a viewport one item wide over a strip of `items` items, the snap and its label on the view
class ScrollRectSnapTest : public ::testing::Test {
protected:
    void Make(int items, bool horizontal = true) {
        GameObject* viewObj = e.world.Create("Carousel");
        viewObj->Add<RectSize>()->size = {kItem, kItem};
        view = viewObj->Add<ScrollView>();
        view->horizontal = horizontal;
        view->vertical = !horizontal;
        GameObject* content = e.world.Create("Content", viewObj);
        float length = kItem * float(std::max(items, 1));
        content->Add<RectSize>()->size = horizontal ? Vec2{length, kItem} : Vec2{kItem, length};
        for (int i = 0; i < items; ++i)
            e.world.Create("Cake", content);
        view->content = content;
        label = e.world.Create("Label")->Add<Text>();
        label->text = "unchanged";
        snap = viewObj->Add<ScrollRectSnap>();
        snap->cakeText = label;
        snap->DollOrCake = "Cake";
        snap->time = kGlide;
        snap->OnItemCentered.AddListener([this](const BindValue& v) { centered.push_back(std::get<int>(v)); });
        e.Frame(kFixedStep);
        SetValue(0); // the strip starts centred on the view
    }
    float Value() const {
        return view->horizontal ? view->HorizontalNormalizedPosition() : view->VerticalNormalizedPosition();
    }
    void SetValue(float v) {
        view->horizontal ? view->SetHorizontalNormalizedPosition(v) : view->SetVerticalNormalizedPosition(v);
    }
    void Glide() { e.RunFor(kGlide + 0.1); }

    static constexpr float kGlide = 0.3f;
    Engine e;
    ScrollView* view = nullptr;
    Text* label = nullptr;
    ScrollRectSnap* snap = nullptr;
    std::vector<int> centered;
};

TEST(ScrollRectSnapRounding, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{2.5, 2},  {3.5, 4}, {0.5, 0},  {1.5, 2},     {1.49, 1},
                                            {1.51, 2}, {0.0, 0}, {-0.5, 0}, {1.49999, 2}, {2.500001, 2}};
    for (auto [value, want] : cases)
        EXPECT_EQ(ScrollRectSnap::RoundHalfEven(value), want) << value;
}

TEST_F(ScrollRectSnapTest, ReleaseGlidesToTheNearestItemInBothOrientations) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        // five items, a step of a quarter: 3/8 is 1.5 steps and goes to item 2, 1/8 is half a step and goes to 0
        const struct {
            float release, settle;
            int index;
        } cases[] = {{3.0f / 8, 0.5f, 2}, {1.0f / 8, 0, 0}, {0.7f, 0.75f, 3}, {1, 1, 4}};
        Make(5, horizontal);
        EXPECT_FALSE(view->inertia); // only the snap moves the view after a release
        for (const auto& c : cases) {
            centered.clear();
            SetValue(c.release);
            view->onEndDrag.Invoke();
            // the label and the item are final at once, before the glide ends
            EXPECT_EQ(centered, std::vector<int>{c.index}) << c.release;
            EXPECT_EQ(label->text, "Cake " + std::to_string(c.index + 1));
            Glide();
            EXPECT_NEAR(Value(), c.settle, 1e-4f) << c.release;
        }
        view->gameObject().SetActive(false);
    }
}

TEST_F(ScrollRectSnapTest, ArrowsStepOneItemAndStopAtBothEnds) {
    Make(5);
    SetValue(0.5f);
    snap->SnapToRight();
    Glide();
    EXPECT_NEAR(Value(), 0.75f, 1e-4f);
    EXPECT_EQ(label->text, "Cake 4");
    snap->SnapToRight();
    snap->SnapToRight(); // past the last item: stays there and shows its number again
    Glide();
    EXPECT_NEAR(Value(), 1, 1e-4f);
    EXPECT_EQ(label->text, "Cake 5");
    EXPECT_EQ(centered, (std::vector<int>{3, 4, 4}));

    SetValue(0);
    snap->SnapToLeft();
    Glide();
    EXPECT_NEAR(Value(), 0, 1e-4f);
    EXPECT_EQ(label->text, "Cake 1");
}

TEST_F(ScrollRectSnapTest, ANewDragStopsTheGlideWhereItIs) {
    Make(5);
    snap->SnapToRight();
    e.RunFor(kGlide / 3);
    float midway = Value();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 0.25f);
    view->onBeginDrag.Invoke();
    Glide();
    EXPECT_NEAR(Value(), midway, 1e-5f);
}

TEST_F(ScrollRectSnapTest, TwoItemsToggleBetweenTheEnds) {
    Make(2);
    snap->SnapToRight();
    Glide();
    EXPECT_NEAR(Value(), 1, 1e-4f);
    EXPECT_EQ(label->text, "Cake 2");
    snap->SnapToLeft();
    Glide();
    EXPECT_NEAR(Value(), 0, 1e-4f);
    EXPECT_EQ(label->text, "Cake 1");
}

// one item fits its viewport: release names it, the arrows leave the label alone; no items: nothing happens
TEST_F(ScrollRectSnapTest, AStripThatFitsOrIsEmptyKeepsItsLabel) {
    Make(1);
    snap->SnapToRight();
    EXPECT_EQ(label->text, "unchanged");
    view->onEndDrag.Invoke();
    EXPECT_EQ(label->text, "Cake 1");
    snap->SnapToRight();
    snap->SnapToLeft();
    EXPECT_EQ(label->text, "Cake 1");
    EXPECT_EQ(centered, std::vector<int>{0});
    view->gameObject().SetActive(false);

    centered.clear();
    Make(0);
    snap->SnapToRight();
    snap->SnapToLeft();
    view->onEndDrag.Invoke();
    Glide();
    EXPECT_EQ(label->text, "unchanged");
    EXPECT_TRUE(centered.empty());
}

} // namespace
