#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EdgeAnchor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "tests/dollcake/DollCakeFixture.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class Stamping : public DollCakeFixture {
protected:
    /// Opens `level`, dresses the doll and places accessories up to the stamps (each level's row in order).
    void ToStamps(int level) {
        Open(level);
        ToAccessories();
        CakeManager* m = Manager();
        for (int k = 0; k < int(m->Buttons.size()); ++k) {
            auto* a = m->Buttons[size_t(k)]->Get<AccessoryScript>();
            play->Tap(P("Accessories/Acc" + std::to_string(k)));
            if (a->accessoryType == AccessoryType::Tap)
                return;
            if (a->accessoryType == AccessoryType::Colorful) {
                play->Advance(0.7);
                play->Tap(P("AccessoryPanel/A0"));
            }
            play->Advance(1.2);
        }
        FAIL() << "level " << level << " has no stamps";
    }
    /// The round a stamp's picture fills, world units.
    static float Radius(GameObject* stamp) {
        auto* sr = stamp->Get<engine::SpriteRenderer>();
        return std::max(sr->size.x, sr->size.y) * stamp->LocalScale().x * 0.4f;
    }
};

bool Overlaps(const engine::Bounds& a, const engine::Bounds& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

} // namespace

// Taps right by the edges of the bodice and the skirt: each stamp lies wholly on one dress part (none spills
// from the bodice onto the skirt or off the dress).
TEST_F(Stamping, StampsTappedByTheEdgeOfADressPartStayOnIt) {
    ToStamps(0);
    std::vector<const engine::PolygonArea*> parts;
    std::vector<Vec2> taps;
    for (const char* name : {"Bodice", "Skirt"}) {
        GameObject* part = play->Object(P(std::string("Doll/Overlays/") + name));
        auto* area = part->Get<engine::PolygonArea>();
        parts.push_back(area);
        Vec2 c = part->Position().xy();
        // just inside each corner of the part
        for (Vec2 corner : area->points) {
            Vec2 q{c.x + corner.x * 0.93f, c.y + corner.y * 0.93f};
            ASSERT_TRUE(area->Contains(q));
            taps.push_back(q);
        }
    }
    for (Vec2 t : taps)
        play->Tap(t);
    GameObject* stamps = play->Object(P("Doll/Stamps"));
    ASSERT_EQ(stamps->ChildCount(), 8);
    for (int i = 0; i < stamps->ChildCount(); ++i) {
        GameObject* s = stamps->Child(i);
        Vec2 at = s->Position().xy();
        float r = Radius(s);
        bool onOnePart = false;
        for (const engine::PolygonArea* area : parts) {
            bool all = area->Contains(at);
            for (int k = 0; k < 16 && all; ++k) {
                float a = float(k) * 3.14159265f / 8;
                all = area->Contains({at.x + std::cos(a) * r, at.y + std::sin(a) * r});
            }
            onOnePart = onOnePart || all;
        }
        EXPECT_TRUE(onOnePart) << "stamp " << i << " tapped at " << taps[size_t(i)].x << "," << taps[size_t(i)].y
                               << " lies at " << at.x << "," << at.y;
    }
}

// The finger shows what comes next: the dress while stamps are left, the done button once they are used up or the
// child says no to more, the dress again after a refill.
TEST_F(Stamping, TheFingerShowsTheDoneButtonOnceTheStampsAreUsedUp) {
    ToStamps(0);
    CakeManager* m = Manager();
    GameObject* hint = m->accessoryHint.Get();
    auto over = [&](GameObject* target) {
        return hint->ActiveSelf() && std::abs(hint->Position().x - target->Position().x) < 0.01f &&
               hint->Position().y > target->Position().y;
    };
    GameObject* done = m->nextButton.Get();
    EXPECT_FALSE(over(done));
    for (int i = 0; i < 8; ++i)
        play->Tap(Part(i % 2 ? "Skirt" : "Bodice"));
    EXPECT_TRUE(over(done)) << "no finger on the done button with every stamp used";
    play->Tap(Part("Skirt")); // the ninth asks for more
    play->Advance(0.5);
    play->Tap(P("MoreTaps/No"));
    play->Frames(2);
    EXPECT_TRUE(over(done));
    play->Tap(Part("Skirt"));
    play->Advance(0.5);
    m->Success(); // the reward of the refill video
    EXPECT_FALSE(over(done));
    EXPECT_TRUE(hint->ActiveSelf());
}

// The stamps counter shows the stamp of the level, whatever it is.
using CounterStamp = DollCakeCases<int>;
TEST_P(CounterStamp, TheCounterShowsTheLevelsStamp) {
    const int level = GetParam();
    Open(level);
    auto* stamp = play->Get<engine::SpriteRenderer>(P("Templates/Stamp"));
    auto* icon = play->Object(P("TapsLeft"))->Child(0)->Get<engine::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite.name, stamp->sprite.name);
}
INSTANTIATE_TEST_SUITE_P(Levels, CounterStamp, ::testing::Values(0, 1, 5));

// "More stamps?" comes up where the doll it is about stays in sight, on a phone, the tall tablet, a 4:3 tablet
// and a landscape window.
struct ScreenCase {
    int w, h;
    friend std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.w << "x" << c.h; }
};
class MoreStampsOn : public Stamping, public ::testing::WithParamInterface<ScreenCase> {};
TEST_P(MoreStampsOn, TheQuestionLeavesTheDollInSight) {
    engine->SetScreenSize(GetParam().w, GetParam().h);
    ToStamps(0);
    for (int i = 0; i < 9; ++i)
        play->Tap(Part(i % 2 ? "Skirt" : "Bodice"));
    play->Frames(2);
    GameObject* dialog = play->Object(P("MoreTaps"));
    ASSERT_TRUE(dialog->ActiveSelf());
    engine::Bounds box = dialog->Get<engine::RectSize>()->WorldBounds();
    engine::Bounds doll = Manager()->character->Get<engine::SpriteRenderer>()->WorldBounds();
    EXPECT_FALSE(Overlaps(box, doll)) << "the dialog " << box.Min().y << ".." << box.Max().y << " covers the doll "
                                      << doll.Min().y << ".." << doll.Max().y;
}
INSTANTIATE_TEST_SUITE_P(Screens, MoreStampsOn,
                         ::testing::Values(ScreenCase{1080, 2400}, ScreenCase{1200, 1920}, ScreenCase{1536, 2048},
                                           ScreenCase{1280, 720}));

// The painting and accessory colours take a finger (48 dp, within rounding) on the screens children hold, and
// their panel stands clear of Home and inside the view.
class ColoursOn : public DollCakeFixture, public ::testing::WithParamInterface<ScreenCase> {};
TEST_P(ColoursOn, TheColoursAreFingerSizedAndClearOfHome) {
    engine->SetScreenSize(GetParam().w, GetParam().h);
    Open(0);
    FinishSurface();
    play->Advance(3.2);
    auto dp = [](GameObject* o) { return o->Get<engine::RectSize>()->WorldBounds().Size().x / engine::DpInWorld(); };
    GameObject* panel = play->Object(P("SidePanel"));
    EXPECT_GE(dp(play->Object(P("SidePanel/Viewport/Colours/C0"))), 47.0f);
    engine::Bounds box = panel->Get<engine::RectSize>()->WorldBounds();
    engine::Bounds home = play->Object(P("Home"))->Get<engine::RectSize>()->WorldBounds();
    EXPECT_FALSE(Overlaps(box, home)) << "the colours' panel " << box.Max().y << " reaches Home " << home.Min().y;
    engine::WorldRect view = engine::Camera::Main()->ViewRect();
    EXPECT_GE(box.Min().x, view.left);
    EXPECT_GE(box.Min().y, view.bottom);
    EXPECT_LE(box.Max().y, view.top);
    PickColour(0);
    PaintOnToAccessories();
    play->Tap(P("Accessories/Acc0"));
    play->Advance(1.0);
    play->Tap(P("Accessories/Acc1"));
    play->Advance(0.7);
    EXPECT_GE(dp(play->Object(P("AccessoryPanel/A0"))), 47.0f);
}
INSTANTIATE_TEST_SUITE_P(Screens, ColoursOn,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 2400}, ScreenCase{1200, 1920},
                                           ScreenCase{1536, 2048}, ScreenCase{720, 960}));
