#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EdgeAnchor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/Text.h"
#include "tests/dollcake/DollCakeFixture.h"

using engine::GameObject;

namespace {
const DollCakeFixture::SavedCake kBaked = {1, 4, 2, 3, 3, 5, 7, 0, 6};

std::string SpriteOf(GameObject* o) {
    if (auto* sr = o->Get<engine::SpriteRenderer>())
        return sr->sprite.name;
    if (auto* img = o->Get<engine::Image>())
        return img->sprite.name;
    return "";
}
std::string Picture(int slot, int index) {
    static const char* kKinds[] = {"doll/tier_", "doll/frost_", "doll/deco_"};
    return kKinds[slot] + std::to_string(index);
}
} // namespace

// Each level's shipped script: unwrap, paint, print, accessories, nine stamp taps, the first cake, submit.
using EveryLevel = DollCakeCases<int>;
TEST_P(EveryLevel, ItsShippedScriptDressesTheDollAndSeatsHerOnTheSavedCake) {
    const int level = GetParam();
    SaveCake(kBaked);
    GameManager1::Instance().level = level;
    play->Load("DollCakeGamePlay");
    std::string error;
    ASSERT_TRUE(
        engine::StartInputScript(*engine, engine::ScenesDir() + "/DollCake" + std::to_string(level) + ".script", error))
        << error;
    level_ = level;
    play->Advance(47);
    ASSERT_EQ(play->SceneName(), "DollCakeGamePlay");
    CakeManager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->scratchObjectCounter, m->scratchObjectMax);
    EXPECT_EQ(m->accessoryCount, int(m->Buttons.size()));
    EXPECT_TRUE(m->DollFinished());
    EXPECT_EQ(Stamps(), CakeManager::kTapsPerAccessory); // the ninth tap asked for more instead
    EXPECT_EQ(SpriteOf(m->character.Get()), "doll/doll" + std::to_string(level) + "_done");
    EXPECT_EQ(m->character->Parent(), m->Cake.Get());
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(SpriteOf(m->Cake->Child(k / 3)->Child(k % 3)), Picture(k % 3, kBaked[size_t(k)]));
    EXPECT_TRUE(play->Object(P("Submit"))->ActiveSelf());
    EXPECT_EQ(Count("Doll cake submitted"), 1);
    for (const auto& line : play->Log().Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;
}
INSTANTIATE_TEST_SUITE_P(DollCake, EveryLevel, ::testing::Range(0, 8));

// Button i shows saved cake i; a child with no saved cake gets the level's own.
using CakeChoice = DollCakeCases<int>;
TEST_P(CakeChoice, HoldsTheReadyCakeOrEverySavedCakeWithItsOwnPictures) {
    const std::vector<SavedCake> baked = {kBaked, {0, 0, 0, 1, 1, 1, 2, 2, 2}, {7, 6, 5, 4, 3, 2, 1, 0, 7}};
    const int saved = GetParam();
    for (int c = 0; c < saved; ++c)
        SaveCake(baked[size_t(c)]);
    Open(2);
    GameObject* content = Manager()->Parent.Get();
    ASSERT_EQ(content->ChildCount(), saved == 0 ? 1 : saved);
    for (int c = 0; c < content->ChildCount(); ++c)
        for (int k = 0; k < 9; ++k) {
            int want = saved == 0 ? Manager()->readyCake[size_t(k)] : baked[size_t(c)][size_t(k)];
            EXPECT_EQ(SpriteOf(content->Child(c)->Child(k / 3)->Child(k % 3)), Picture(k % 3, want))
                << "cake " << c << " picture " << k;
        }
}
INSTANTIATE_TEST_SUITE_P(SavedCakes, CakeChoice, ::testing::Values(0, 1, 3));

// A picture number from a longer kitchen panel than ours shows the first picture and says so.
TEST_F(DollCakeFixture, ASavedPictureOutsideTheListShowsTheFirst) {
    SaveCake({40, 0, 0, 0, 0, 0, 0, 0, 0});
    Open(0);
    EXPECT_EQ(SpriteOf(Manager()->Parent->Child(0)->Child(0)->Child(0)), "doll/tier_0");
    EXPECT_EQ(Count("saved cake picture 40"), 1);
}

// The rubbing watcher: below 10 % a rubbed-away surface is done, above 90 % a print; each fires once, and only
// for the surface being worked.
TEST_F(DollCakeFixture, SurfacesFinishAtTheirThresholdOnceAndOnlyWhenTheirTurnCame) {
    Open(0);
    CakeManager* m = Manager();
    auto checker = [&](const std::string& path) { return play->Get<ProgressChecker>(P(path)); };
    checker("Doll/Paint/Skirt")->EraseProgressCheck(0.0f); // not its turn yet
    EXPECT_FALSE(checker("Doll/Paint/Skirt")->progressCheck);
    checker("Doll/Wrap")->EraseProgressCheck(0.1f); // exactly 10 % is not done
    play->Advance(0.8);
    EXPECT_EQ(m->CurrentEntry()->tempCount, 0);
    checker("Doll/Wrap")->EraseProgressCheck(0.05f);
    checker("Doll/Wrap")->EraseProgressCheck(0.0f);
    play->Advance(0.8);
    EXPECT_EQ(m->scratchObjectCounter, 1); // one step, not two

    PickColour(0);
    FinishSurface();
    PickColour(1);
    FinishSurface();
    ASSERT_EQ(m->CurrentEntry()->scratchObjectsType, ScratchObjectsType::Overlay);
    checker("Doll/Prints/Bodice")->EraseProgressCheck(0.9f);
    play->Advance(0.8);
    EXPECT_EQ(m->CurrentEntry()->tempCount, 0);
    checker("Doll/Prints/Bodice")->EraseProgressCheck(0.95f);
    play->Advance(0.8);
    EXPECT_EQ(m->CurrentEntry()->tempCount, 1);
    EXPECT_EQ(play->Object(P("Doll/Prints/Bodice/Card"))->Get<engine::ScratchCard>()->Progress(), 1.0f);
}

// Two quick presses on every control: each step plays once, in order.
TEST_F(DollCakeFixture, DoublePressesOnEveryControlPlayEachStepOnce) {
    Open(0);
    CakeManager* m = Manager();
    auto twice = [&](const std::string& path) {
        play->Tap(P(path));
        play->Tap(P(path));
    };
    FinishSurface();
    play->Advance(3.2);
    twice("SidePanel/Viewport/Colours/C0");
    play->Tap(P("SidePanel/Viewport/Colours/C2")); // a late third colour changes nothing either
    play->Advance(1.5);
    auto* paint = play->Object(P("Doll/Paint/Bodice/Colour"))->Get<engine::SpriteRenderer>();
    auto* c0 = play->Object(P("SidePanel/Viewport/Colours/C0"))->Get<engine::Image>();
    EXPECT_EQ(paint->color, c0->color);
    EXPECT_EQ(m->CurrentEntry()->tempCount, 0);
    PaintOnToAccessories();

    // level 0: tiara (placed), bow (a colour first), stamps, wand (placed)
    twice("Accessories/Acc0");
    play->Advance(1.0);
    EXPECT_EQ(m->accessoryCount, 1);
    twice("Accessories/Acc1");
    play->Advance(0.7);
    twice("AccessoryPanel/A2");
    play->Advance(1.0);
    EXPECT_EQ(m->accessoryCount, 2);
    int placed = 0;
    for (int i = 0; i < play->Object(P("Doll"))->ChildCount(); ++i)
        placed += play->Object(P("Doll"))->Child(i)->Name() == "Acc1";
    EXPECT_EQ(placed, 2); // the template and one copy
    twice("Accessories/Acc2");
    play->Tap(Part("Skirt"));
    twice("NextBtn");
    play->Advance(1.0);
    EXPECT_EQ(m->accessoryCount, 3);
    EXPECT_EQ(m->tapObjectcount, 1);
    twice("Accessories/Acc3");
    play->Advance(4.5);
    EXPECT_EQ(m->accessoryCount, 4);
    EXPECT_TRUE(m->DollFinished());

    twice("NextCakeBtn");
    play->Advance(0.5);
    play->Tap(P("CakeSelect/Scroll/Viewport/Content/Cake0"));
    m->NextCake(); // the scene's other way to present: a second presentation must not start
    play->Advance(8);
    EXPECT_EQ(m->character->Parent(), m->Cake.Get());
    EXPECT_EQ(Count("Doll seated on the cake"), 1);
    twice("Submit");
    play->Advance(1);
    EXPECT_EQ(Count("Doll cake submitted"), 1);
}

// "Cakes!" opens the row of cakes where it stood: the second tap of a double tap on it picks nothing, and the cake
// seated is the one the child picks next (here not the centred one under the finger).
TEST_F(DollCakeFixture, ADoubleTapOnCakesSeatsTheCakeTheChildThenPicks) {
    for (int c = 0; c < 3; ++c)
        SaveCake({c, c, c, c, c, c, c, c, c});
    Open(0);
    Manager()->Celebrate();
    play->Advance(3.8);
    const engine::Vec2 cakes = engine::ObjectTapPoint(*play->Object(P("NextCakeBtn")));
    play->Tap(cakes);
    play->Frames(6); // a tenth of a second later, the same finger again
    play->Tap(cakes);
    play->Advance(1.0);
    ASSERT_TRUE(play->Object(P("CakeSelect"))->ActiveSelf()) << "the second tap chose a cake";
    play->Tap(P("CakeSelect/Scroll/Viewport/Content/Cake0"));
    play->Advance(1.0);
    engine::GameObject* cake = Manager()->Cake.Get();
    EXPECT_EQ(cake->Child(0)->Child(0)->Get<engine::SpriteRenderer>()->sprite.name, "doll/tier_0");
    EXPECT_EQ(cake->Child(2)->Child(1)->Get<engine::SpriteRenderer>()->sprite.name, "doll/frost_0");
    EXPECT_EQ(Count("Doll seated on the cake"), 0); // still being brought in
}

// A colour panel that waits for a choice shows a finger on its first colour (not the rubbing hand: the brush only
// comes with a colour); the colour chosen, the brush comes in with its rubbing hand. The same for an accessory's
// colours.
TEST_F(DollCakeFixture, AColourPanelShowsItsFingerUntilAColourIsChosen) {
    Open(0);
    FinishSurface(); // unwrapped: the colours come in for the bodice
    play->Advance(1.0);
    GameObject* finger = play->Object(P("SidePanel/Viewport/Colours/C0/Finger"));
    GameObject* rub = play->Object(P("Doll/Hints/Bodice"));
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->ActiveInHierarchy());
    EXPECT_FALSE(rub->ActiveSelf());
    PickColour(0);
    EXPECT_FALSE(finger->ActiveInHierarchy());
    EXPECT_TRUE(rub->ActiveSelf());

    PaintOnToAccessories();
    play->Tap(P("Accessories/Acc0"));
    play->Advance(1.0);
    play->Tap(P("Accessories/Acc1")); // the bow, in a colour of the child's choice
    play->Advance(0.7);
    GameObject* accessoryFinger = play->Object(P("AccessoryPanel/A0/Finger"));
    ASSERT_NE(accessoryFinger, nullptr);
    EXPECT_TRUE(accessoryFinger->ActiveInHierarchy());
    play->Tap(P("AccessoryPanel/A2"));
    play->Frames(2);
    EXPECT_FALSE(accessoryFinger->ActiveInHierarchy());
}

// The row of cakes shows its own finger tapping the cake in the middle, drawn with the row (the finger that pointed
// at "Cakes!" would lie under its panel) for as long as the child waits; a cake picked puts it away.
TEST_F(DollCakeFixture, TheCakeRowsFingerTapsTheMiddleCakeWhileTheChildWaits) {
    Open(0);
    Manager()->Celebrate();
    play->Advance(3.8);
    EXPECT_TRUE(Manager()->accessoryHint->ActiveSelf()); // over "Cakes!"
    play->Tap(P("NextCakeBtn"));
    play->Frames(2);
    GameObject* finger = play->Object(P("CakeSelect/Finger"));
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->ActiveInHierarchy());
    EXPECT_FALSE(Manager()->accessoryHint->ActiveSelf());
    engine::Bounds card =
        play->Object(P("CakeSelect/Scroll/Viewport/Content/Cake0"))->Get<engine::RectSize>()->WorldBounds();
    engine::Vec3 at = finger->Position();
    EXPECT_GT(at.x, card.Min().x);
    EXPECT_LT(at.x, card.Max().x);
    play->Advance(4.0);
    EXPECT_TRUE(finger->ActiveInHierarchy()) << "the finger went while the child still waits";
    play->Tap(P("CakeSelect/Scroll/Viewport/Content/Cake0"));
    play->Frames(2);
    EXPECT_FALSE(finger->ActiveInHierarchy());
}

// Eight stamps, then the ninth tap asks for more; a refill gives eight more and both labels follow.
TEST_F(DollCakeFixture, TheNinthTapOpensTheRefillDialogAndARefillGivesEightMore) {
    Open(0);
    ToAccessories();
    CakeManager* m = Manager();
    play->Tap(P("Accessories/Acc0"));
    play->Advance(1.0);
    play->Tap(P("Accessories/Acc1"));
    play->Advance(0.7);
    play->Tap(P("AccessoryPanel/A0"));
    play->Advance(1.2);
    play->Tap(P("Accessories/Acc2"));
    auto label = [&](int child) { return play->Object(P("TapsLeft"))->Child(child)->Get<engine::Text>()->text; };
    for (int i = 0; i < 8; ++i)
        play->Tap(Part(i % 2 ? "Skirt" : "Bodice"));
    EXPECT_EQ(Stamps(), 8);
    EXPECT_EQ(label(1), "0");
    EXPECT_FALSE(play->Object(P("MoreTaps"))->ActiveSelf());
    play->Tap(Part("Skirt"));
    EXPECT_TRUE(play->Object(P("MoreTaps"))->ActiveSelf());
    EXPECT_EQ(Stamps(), 8);
    m->Success(); // the reward of the refill video
    EXPECT_FALSE(play->Object(P("MoreTaps"))->ActiveSelf());
    EXPECT_EQ(label(1), "8");
    EXPECT_EQ(label(2), "8");
    for (int i = 0; i < 9; ++i)
        play->Tap(Part("Skirt"));
    EXPECT_EQ(Stamps(), 16);
    // each stamp has its own size and whole-degree turn, and sits at the dress part's depth
    GameObject* stamp = play->Object(P("Doll/Stamps"))->Child(3);
    EXPECT_GE(stamp->LocalScale().x, 0.9f);
    EXPECT_LE(stamp->LocalScale().x, 1.01f);
    float turn = stamp->Euler().z;
    EXPECT_FLOAT_EQ(turn, float(int(turn)));
}

// A tap on the interface over a dress part stamps nothing.
TEST_F(DollCakeFixture, TapsOnButtonsDoNotStamp) {
    Open(0);
    ToAccessories();
    play->Tap(P("Accessories/Acc0"));
    play->Advance(1.0);
    play->Tap(P("Accessories/Acc1"));
    play->Advance(0.7);
    play->Tap(P("AccessoryPanel/A0"));
    play->Advance(1.2);
    play->Tap(P("Accessories/Acc2"));
    engine::Vec3 skirt = play->Object(P("Doll/Overlays/Skirt"))->Position();
    // the stamp counter, an interface picture, held over the skirt (its anchor would keep it on screen)
    play->Object(P("TapsLeft"))->Get<engine::EdgeAnchor>()->SetEnabled(false);
    play->Object(P("TapsLeft"))->SetPosition(skirt);
    play->Tap(skirt.xy());
    EXPECT_EQ(Stamps(), 0);
}
