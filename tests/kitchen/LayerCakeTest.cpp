#include <gtest/gtest.h>

#include <tuple>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundSource.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "shared/Drag.h"
#include "shared/StuckHint.h"
#include "shell/PrefKeys.h"
#include "shell/SavedCakes.h"
#include "tests/kitchen/LayerCakeFixture.h"

using namespace engine;

namespace {
bool LockShown(GameObject* colourButton) {
    Image* lock = colourButton->Child(1)->Get<Image>();
    return lock->enabled();
}
} // namespace

// The shipped script of the stage: two cuts, six coats, three decorations; the cake is saved whole and the game
// goes on to the doll scene. The run is on the cream path, which the finished cake ends.
TEST_F(LayerCakeFixture, ShippedScriptCutsCoatsDecoratesAndSavesTheCake) {
    prefs().SetInt(PrefKeys::CreamColor(0), 0);
    prefs().SetInt(PrefKeys::CreamColor(1), 3);
    GameManager1::Instance().creamOrcake = "cream";
    Open();
    std::string error;
    ASSERT_TRUE(StartInputScript(*engine, ScenesDir() + "/LayerCakeStage.script", error)) << error;
    play->Advance(44.0);
    // the last layer is decorated; the cake has not been counted yet
    EXPECT_EQ(prefs().GetInt(PrefKeys::BakeCakeTotal), 0);
    // every decoration is in sight: the lower two went round their layers' front edges, over the layers above
    play->Advance(0.6);
    const int chosenDecor[3] = {0, 2, 3};
    for (int l = 0; l < 3; ++l) {
        auto* decor = play->Get<SpriteRenderer>("Scene6/Cake/Layer" + std::to_string(l) + "/Decor");
        const auto& pictures = l < 2 ? stage->decorRim : stage->decorLayer;
        EXPECT_EQ(decor->sprite.name, pictures[size_t(chosenDecor[l])].name) << "layer " << l;
        EXPECT_GT(play->Object("Scene6/Cake/Layer" + std::to_string(l) + "/Decor")->LossyScale().x, 0.9f);
        if (l < 2) {
            EXPECT_GT(decor->sortingOrder, play->Get<SpriteRenderer>("Scene6/Cake/Layer2/Decor")->sortingOrder);
        }
    }
    play->Advance(1.4);

    EXPECT_EQ(prefs().GetInt(PrefKeys::CreamCount), 2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::BakeCakeTotal), 1);
    SavedCakes::Cake cake = SavedCakes::Read(prefs(), 0);
    const int expected[3][3] = {{0, 3, 0}, {3, 0, 2}, {0, 0, 3}}; // creams and decoration, by layer
    for (int l = 0; l < 3; ++l)
        for (int p = 0; p < 3; ++p) {
            EXPECT_TRUE(prefs().HasKey(PrefKeys::BakeCake(l, p, 0))) << l << p;
            EXPECT_EQ(cake.choice[l][p], expected[l][p]) << "layer " << l << " part " << p;
        }
    EXPECT_EQ(GameManager1::Instance().creamOrcake, "") << "the next visit is a full run";
    EXPECT_EQ(GameManager1::Instance().sceneSave, "GP");
    EXPECT_EQ(LoadingLoads(), 1);
    for (const auto& line : play->Log().Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;
}

// A child lays the blade along the blinking line, its tip at the cake's middle: that cuts. However far right the
// finger goes, the whole knife stays on the screen.
TEST_F(LayerCakeFixture, TheBladeLaidAlongTheLineToTheMiddleCuts) {
    Open();
    BringIn();
    GameObject* knife = play->Object("Scene6/Knife");
    const float half = knife->Get<SpriteRenderer>()->size.x * 0.5f;
    const float right = engine::Camera::Main()->ViewRect().right;
    const Vec2 grip = play->PositionOf("Scene6/Knife").xy();
    play->Press(grip);
    for (int i = 1; i <= 12; ++i)
        play->MoveTo({grip.x + float(i), grip.y});
    EXPECT_LE(knife->Position().x + half, right + 1e-3f) << "the handle went off the screen";
    play->Release();
    play->Advance(0.5);
    const float lineY = play->PositionOf("Scene6/Cake/Line0").y;
    play->Drag("Scene6/Knife", {play->PositionOf("Scene6/Cake/Line0").x + half, lineY}, 0.6f);
    play->Advance(2.6);
    EXPECT_EQ(stage->count, 1) << "the blade along the line to the middle did not cut";
}

// The knife: let go short of the zone it glides home and can be taken again, the line still blinking; once
// cutting, neither the knife nor a second call to MoveKnife starts another cut; after the second cut it is put away.
TEST_F(LayerCakeFixture, KnifeCutsOnlyAtItsZoneAndOnlyTwice) {
    Open();
    BringIn();
    GameObject* knife = play->Object("Scene6/Knife");
    Vec3 rest = play->PositionOf("Scene6/Places/KnifeRef");
    EXPECT_TRUE(play->Object("Scene6/KnifeHint")->ActiveSelf()) << "a hint shows where the knife goes";
    play->Drag("Scene6/Knife", {0, 6}, 0.4f);
    play->Advance(0.5);
    EXPECT_NEAR((knife->Position() - rest).Length(), 0, 1e-3f) << "back at its rest place";
    EXPECT_EQ(stage->count, 0);
    EXPECT_TRUE(play->Object("Scene6/KnifeHint")->ActiveSelf()) << "the hint is back once the knife is home";
    auto* line0 = play->Get<SpriteRenderer>("Scene6/Cake/Line0");
    EXPECT_TRUE(line0->enabled());
    EXPECT_LT(line0->color.r, 0.999f) << "still blinking";

    play->Drag("Scene6/Knife", {5.6f, -0.44f}, 0.6f);
    play->Advance(0.5);
    stage->MoveKnife(); // mid-cut
    play->Drag(knife->Position().xy(), {0, 8}, 0.3f);
    play->Advance(2.5);
    EXPECT_EQ(stage->count, 1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CreamCount), 1);
    EXPECT_FALSE(line0->enabled()) << "the cut line is gone";

    Cut(1);
    EXPECT_EQ(stage->count, 2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CreamCount), 2);
    EXPECT_EQ(stage->step(), Scene6GameManager::Step::PickColour);
    Vec3 away = knife->Position();
    EXPECT_NEAR((away - stage->knifeInitPos).Length(), 0, 1e-3f) << "the knife left to where it came from";
    play->Drag(away.xy(), {5.6f, -1.62f}, 0.4f);
    stage->MoveKnife();
    play->Advance(2.5);
    EXPECT_NEAR((knife->Position() - away).Length(), 0, 1e-3f);
    EXPECT_EQ(stage->count, 2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CreamCount), 2);
}

// The creams made so far are unlocked; a stored colour the panel does not have is skipped with a line.
TEST_F(LayerCakeFixture, CutsUnlockTheMadeCreamsAndSkipAColourOutsideThePanel) {
    prefs().SetInt(PrefKeys::CreamColor(0), 5);
    prefs().SetInt(PrefKeys::CreamColor(1), 42);
    prefs().SetInt(PrefKeys::CreamCount, 1); // one cream made before: after two cuts keys 0 to 2 are read
    Open();
    BringIn();
    CutBoth();
    GameObject* row = play->Object("Scene6/Panels/SidePanel/Colours");
    for (int i = 0; i < row->ChildCount(); ++i)
        EXPECT_EQ(LockShown(row->Child(i)), i != 5 && i != 0) << "colour " << i; // key 2 is absent: colour 0
    EXPECT_TRUE(play->Logged("Cream 1 has colour 42, which the cream panel does not have; skipped"));
    EXPECT_NEAR(play->PositionOf("Scene6/Panels/SidePanel").x, play->PositionOf("Scene6/Places/PanelIn").x, 1e-3f);
}

// Double presses: whatever is pressed twice, or pressed while something is being applied, exactly one layer
// advances, the cake is saved once and the next scene is loaded once.
struct DoublePress {
    const char* what;
    int layer;     // which layer the extra presses hit
    bool onColour; // a colour pressed again (else a decoration)
    int gapFrames; // frames between the two presses
};
class DoublePresses : public LayerCakeFixture, public ::testing::WithParamInterface<DoublePress> {};
TEST_P(DoublePresses, NeverSkipALayerOrSaveTwice) {
    const DoublePress& c = GetParam();
    SCOPED_TRACE(c.what);
    Open();
    BringIn();
    CutBoth();
    for (int L = 0; L < 3; ++L) {
        for (int coat = 0; coat < 2; ++coat) {
            TapColour(0);
            if (c.onColour && c.layer == L) {
                play->Frames(c.gapFrames);
                TapColour(0);
            }
            play->Advance(0.6);
            RubLayer(L);
            EXPECT_EQ(stage->cakeCount, L);
            EXPECT_EQ(stage->zeroOrOne1, coat + 1);
        }
        TapDecor(L == 0 ? "Decor1" : "Decor4");
        if (!c.onColour && c.layer == L) {
            play->Frames(c.gapFrames);
            TapDecor("Decor5"); // a different one: the one pressed first is kept
        }
        if (L < 2) {
            play->Advance(2.2);
            EXPECT_EQ(stage->cakeCount, L + 1);
            EXPECT_EQ(stage->zeroOrOne1, 0);
        }
    }
    play->Advance(2.0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::BakeCakeTotal), 1);
    EXPECT_EQ(LoadingLoads(), 1);
    SavedCakes::Cake cake = SavedCakes::Read(prefs(), 0);
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(cake.choice[l][0], 0);
        EXPECT_EQ(cake.choice[l][1], 0);
        EXPECT_EQ(cake.choice[l][2], l == 0 ? 1 : 4) << "layer " << l;
    }
}
INSTANTIATE_TEST_SUITE_P(LayerCake, DoublePresses,
                         ::testing::Values(DoublePress{"colour twice in one frame apart", 0, true, 1},
                                           DoublePress{"colour again while the spatula comes", 1, true, 12},
                                           DoublePress{"decoration twice mid-cake", 0, false, 1},
                                           DoublePress{"decoration again while it grows", 1, false, 20},
                                           DoublePress{"last decoration twice", 2, false, 1},
                                           DoublePress{"last decoration again while the cake is saved", 2, false, 40}));

// After a decoration the next layer drops on and the colours come back: a colour pressed while they are still
// sliding in does nothing and makes no sound; one pressed once they are in (1.2 s) starts the next coat.
TEST_F(LayerCakeFixture, TheColoursTakeAPressFromTheMomentTheyAreBack) {
    Open();
    BringIn();
    CutBoth();
    Coat(0, 0);
    Coat(0, 0);
    auto* tap = play->Get<engine::SoundSource>("Scene6/Sounds/Tap");
    TapDecor("Decor1");
    play->Advance(0.8);
    tap->Stop();
    TapColour(0);
    play->Frames(1);
    EXPECT_FALSE(tap->IsPlaying()) << "a press the stage cannot take yet sounds as if it did";
    EXPECT_FALSE(prefs().HasKey(PrefKeys::BakeCake(1, 0, 0)));
    play->Advance(0.4);
    TapColour(0);
    play->Frames(1);
    EXPECT_TRUE(tap->IsPlaying());
    EXPECT_TRUE(prefs().HasKey(PrefKeys::BakeCake(1, 0, 0)));
    EXPECT_EQ(stage->step(), Scene6GameManager::Step::Rubbing);
}

// A coat rubbed most of the way and left: the rubbing hand comes back within 3.5 s, goes, and comes back again
// for as long as the coat waits; more rubbing sends it away and starts the wait over.
TEST_F(LayerCakeFixture, AHalfRubbedCoatShowsTheRubbingHandAgainAndAgain) {
    Open();
    BringIn();
    CutBoth();
    TapColour(0);
    play->Advance(0.6);
    auto* card = CoatOf(0, 0)->Child(0)->Get<ScratchCard>();
    int k = 0;
    for (float dy : {-0.7f, -0.45f, -0.2f, 0.05f, 0.3f, 0.55f, 0.75f}) {
        if (card->Progress() < 0.2f)
            break;
        float x = k++ % 2 == 0 ? 2.7f : -2.7f;
        play->Drag({-x, -2.2f + dy}, {x, -2.2f + dy}, 0.35f);
    }
    ASSERT_NEAR(card->Progress(), 0.13f, 0.05f); // a thin band left, as a child leaves it
    GameObject* hand = play->Object("Scene6/RubHint");
    ASSERT_FALSE(hand->ActiveSelf()) << "the hand steps aside while the child rubs";
    auto shownWithin = [&](double seconds) {
        for (int f = 0; f < int(seconds * 60); ++f) {
            play->Frames(1);
            if (hand->ActiveInHierarchy())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(shownWithin(3.5)) << "a coat left at " << card->Progress() << " shows no hint";
    EXPECT_EQ(stage->step(), Scene6GameManager::Step::Rubbing);
    play->Advance(StuckHint::kShowSeconds + 0.1);
    EXPECT_FALSE(hand->ActiveSelf()) << "the hint goes after a while";
    EXPECT_TRUE(shownWithin(3.5)) << "and comes back";
    EXPECT_EQ(StuckHint::Scene().ShownAgain(), 2);
}

// A press on a lock is never met by nothing: the lock wiggles and knocks softly, with or without a video to offer.
TEST_F(LayerCakeFixture, ALockedColourWigglesAndKnocks) {
    Open();
    BringIn();
    CutBoth();
    GameObject* lock = play->Object(std::string(kColours) + "5/Lock");
    ASSERT_TRUE(LockShown(lock->Parent()));
    TapColour(5);
    play->Frames(2);
    auto* knock = lock->Get<engine::SoundSource>();
    ASSERT_NE(knock, nullptr);
    EXPECT_TRUE(knock->IsPlaying());
    EXPECT_GT(std::abs(lock->LocalEuler().z), 1.0f);
    play->Advance(0.6);
    EXPECT_FLOAT_EQ(lock->LocalEuler().z, 0.0f) << "it settles back";
}

// A locked colour offers more cream: No closes the dialog and nothing changes; Yes goes back to the kitchen's
// cream path through the loading screen, once, and the cake is not counted.
// On the tallest phone the dialog's veil still dims the whole screen, so nothing around it looks pressable.
TEST_F(LayerCakeFixture, TheMoreCreamVeilCoversATallPhone) {
    engine->SetScreenSize(1080, 2400);
    Open();
    BringIn();
    CutBoth();
    TapColour(4);
    play->Advance(0.6);
    GameObject* veil = play->Object("Scene6/Panels/MoreCreamPanel");
    ASSERT_TRUE(veil->ActiveSelf());
    const Vec2 size = veil->Get<RectSize>()->size;
    const Vec3 at = veil->Position(), scale = veil->LossyScale();
    const engine::WorldRect view = engine::Camera::Main()->ViewRect();
    EXPECT_LE(at.x - size.x * scale.x * 0.5f, view.left);
    EXPECT_GE(at.x + size.x * scale.x * 0.5f, view.right);
    EXPECT_LE(at.y - size.y * scale.y * 0.5f, view.bottom);
    EXPECT_GE(at.y + size.y * scale.y * 0.5f, view.top);
}

TEST_F(LayerCakeFixture, MoreCreamDialogNoClosesYesGoesToTheCreamPath) {
    Open();
    BringIn();
    CutBoth();
    GameObject* dialog = play->Object("Scene6/Panels/MoreCreamPanel");
    TapColour(4);
    play->Advance(0.6);
    ASSERT_TRUE(dialog->ActiveSelf());
    EXPECT_NEAR(dialog->Child(0)->LocalScale().x, 1, 1e-3f);
    EXPECT_EQ(stage->step(), Scene6GameManager::Step::PickColour) << "a locked colour never starts a coat";
    // no reading needed: the dialog's bowl holds the cream asked for and a finger points at the tick; the colour
    // hint under the veil is put away
    auto overlay = [&](const std::string& path) { return play->Get<engine::OverlayColor>(path)->GetOverlayColor(); };
    const engine::Color asked = overlay(std::string(kColours) + "4/Swatch");
    const engine::Color shown = overlay("Scene6/Panels/MoreCreamPanel/Box/Cream");
    EXPECT_EQ(std::tie(shown.r, shown.g, shown.b), std::tie(asked.r, asked.g, asked.b));
    EXPECT_TRUE(play->Object("Scene6/Panels/MoreCreamPanel/Box/Hint")->ActiveSelf());
    EXPECT_FALSE(play->Object("Scene6/KnifeHint")->ActiveSelf());
    play->Tap("Scene6/Panels/MoreCreamPanel/Box/No");
    play->Advance(0.7);
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_TRUE(play->Object("Scene6/KnifeHint")->ActiveSelf()) << "back to the colours, with their hint";
    EXPECT_EQ(GameManager1::Instance().creamOrcake, "");
    EXPECT_EQ(LoadingLoads(), 0);

    Coat(0, 0);
    TapColour(4);
    play->Advance(0.6);
    // two answers in the one frame before the scene goes
    stage->MoreCreamPanelYes();
    stage->MoreCreamPanelYes();
    play->Advance(0.1);
    EXPECT_EQ(GameManager1::Instance().creamOrcake, "cream");
    EXPECT_EQ(GameManager1::Instance().sceneSave, "CGP");
    EXPECT_EQ(LoadingLoads(), 1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::BakeCakeTotal), 0);
    EXPECT_TRUE(prefs().HasKey(PrefKeys::BakeCake(0, 0, 0))) << "the choice made so far stays under this cake";
}

// After a coat the spatula is put away whole: no Drag left, sparkles and sound off, back at its rest place and
// angle even when the child was still holding it; the next layer wobbles and ends exactly at its rest scale.
TEST_F(LayerCakeFixture, SpatulaGoesHomeWholeAndTheLayerWobbleEndsAtRest) {
    Open();
    BringIn();
    CutBoth();
    GameObject* tool = play->Object("Scene6/Spatula");
    Vec3 home = tool->Position();
    TapColour(0);
    play->Advance(0.6);
    ASSERT_NE(tool->Get<Drag>(), nullptr);
    // rub with the spatula held, and finish the coat while still holding it
    play->Press({-2.7f, -2.9f});
    auto* fx = play->Get<ParticleEffect>("Scene6/Spatula/Sparkles");
    play->Frames(2);
    EXPECT_TRUE(fx->IsPlaying());
    play->engine().world.FindPath("Scene6/Cake/Layer0/Coat1/Card")->Get<ScratchCard>()->RubAt({0, -2.2f}); // a stroke
    ScratchCard* card = CoatOf(0, 0)->Child(0)->Get<ScratchCard>();
    card->Clear(); // the coat reaches its end under the finger
    play->Advance(1.0);
    play->Release();
    play->Advance(0.5);
    EXPECT_EQ(tool->Get<Drag>(), nullptr);
    EXPECT_EQ(tool->Get<BoxArea>(), nullptr);
    EXPECT_FALSE(tool->Get<SoundSource>()->IsPlaying());
    play->Advance(1.0);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_NEAR((tool->Position() - home).Length(), 0, 1e-3f);
    EXPECT_NEAR(tool->LocalEuler().z, 0, 1e-3f);

    Coat(0, 0);
    GameObject* layer1 = play->Object("Scene6/Cake/Layer1");
    layer1->SetLocalScale({1, 1, 0.5f}); // a depth scale the wobble must keep
    Decorate(2);
    Vec3 s = layer1->LocalScale();
    EXPECT_FLOAT_EQ(s.x, 1);
    EXPECT_FLOAT_EQ(s.y, 1);
    EXPECT_FLOAT_EQ(s.z, 0.5f);
    EXPECT_NEAR(layer1->LocalPosition().y, play->Object("Scene6/Cake/Layer0")->LocalPosition().y + 0.59f, 1e-4f);
}

// Reward-locked decorations: those unlocked before open at the start; a video unlocks the lock that was pressed,
// even when something else is selected by the time it pays out.
TEST_F(LayerCakeFixture, RewardUnlocksThePressedLockAndUnlockedButtonsStayOpen) {
    prefs().SetInt("Button-2", 1);
    prefs().SetInt("Button-12", 1);
    Open();
    GameObject* b1 = play->Object(std::string(kDecors) + "Button-1");
    GameObject* b2 = play->Object(std::string(kDecors) + "Button-2");
    EXPECT_TRUE(b2->Get<Button>()->enabled());
    EXPECT_FLOAT_EQ(b2->Child(2)->LocalScale().x, 0);
    EXPECT_FALSE(b1->Get<Button>()->enabled());

    auto* es = EventSystem::Current();
    es->SetSelectedGameObject(b1->Child(2));
    stage->CreamRewardBtn();
    es->SetSelectedGameObject(b2->Child(2)); // another press before the video paid out
    stage->OnComplete();
    EXPECT_TRUE(b1->Get<Button>()->enabled());
    EXPECT_FLOAT_EQ(b1->Child(2)->LocalScale().x, 0);
    EXPECT_EQ(prefs().GetInt("Button-1"), 1);

    // a payout with no lock pressed, while an ordinary button is selected, unlocks nothing
    GameObject* plain = play->Object(std::string(kDecors) + "Decor3");
    es->SetSelectedGameObject(plain->Child(0));
    stage->OnComplete();
    EXPECT_FLOAT_EQ(plain->Child(0)->LocalScale().x, 1);
    EXPECT_FALSE(prefs().HasKey("Decor3"));
}

// The saved format: colour buttons, coat pictures and decorations are numbered by their place in the panels and
// lists, and old cakes are read back by those numbers. Reordering any of them would repaint every saved cake.
TEST_F(LayerCakeFixture, PanelOrderAndSavedKeysArePinned) {
    Open();
    const char* creams[] = {"#FF7A9A", "#7ED9B5", "#7CC8F2", "#FFD95A", "#7A4A32", "#B79CF2", "#FFF4E0", "#FFA95A"};
    GameObject* row = play->Object("Scene6/Panels/SidePanel/Colours");
    ASSERT_EQ(row->ChildCount(), 8);
    for (int i = 0; i < 8; ++i) {
        Color c = row->Child(i)->Child(0)->Get<OverlayColor>()->GetOverlayColor();
        Color want;
        ASSERT_TRUE(Color::FromHex(creams[i], want));
        EXPECT_NEAR(c.r, want.r, 1e-3f) << i;
        EXPECT_NEAR(c.g, want.g, 1e-3f) << i;
        EXPECT_NEAR(c.b, want.b, 1e-3f) << i;
        EXPECT_EQ(stage->CakeLayer1[size_t(i)].name, "kitchen/extra_coat1_" + std::to_string(i));
        EXPECT_EQ(stage->CakeLayer2[size_t(i)].name, "kitchen/extra_coat2_" + std::to_string(i));
    }
    GameObject* decors = play->Object("Scene6/Panels/DecorPanel/Decorations");
    ASSERT_EQ(decors->ChildCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(decors->Child(i)->Child(0)->Get<Image>()->sprite.name,
                  "kitchen/extra_deco_thumb_" + std::to_string(i + 1));
        EXPECT_EQ(stage->decorLayer[size_t(i)].name, "kitchen/extra_deco_" + std::to_string(i + 1));
    }
    EXPECT_EQ(PrefKeys::BakeCake(1, 2, 3), "BakeCake1_2_3");
    EXPECT_EQ(PrefKeys::BakeCake(0, 0, 12), "BakeCake0_0_12");
}

// A stored choice outside the pictures (an older or damaged save) shows the first picture and says so.
TEST_F(LayerCakeFixture, SavedValueOutsideThePicturesShowsTheFirst) {
    Open();
    const auto& pics = stage->decorLayer;
    EXPECT_EQ(SavedCakes::PictureFor(pics, 3, "decoration").name, pics[3].name);
    for (int bad : {-1, 8, 1000}) {
        EXPECT_EQ(SavedCakes::PictureFor(pics, bad, "decoration").name, pics[0].name);
        EXPECT_TRUE(play->Logged("Saved decoration " + std::to_string(bad) +
                                 " is not one of the 8 pictures; showing the first"));
    }
    EXPECT_TRUE(SavedCakes::PictureFor({}, 0, "cream").Empty());
}

// The doll scene draws a saved cake from the same numbers: its layer picture n is coated in cream n of the kitchen
// panels (its decoration n is checked on the packed pictures, in BuiltAssetsTest). Checked on the art sources, so a
// redrawn or reordered picture on either side is caught before a child's cake shows in the wrong colours.
TEST(SavedCakePictures, DollScenePicturesFollowTheKitchenNumbers) {
    auto source = [](const std::string& name) {
        std::ifstream in(AssetSourcesDir() + "/art/" + name + ".svg");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const char* creams[] = {"#FF7A9A", "#7ED9B5", "#7CC8F2", "#FFD95A", "#7A4A32", "#B79CF2", "#FFF4E0", "#FFA95A"};
    const std::regex coatFill(R"re(<(?:rect|path)[^>]*fill="(#[0-9A-Fa-f]{6})")re");
    for (int i = 0; i < 8; ++i) {
        for (const char* coat : {"doll/tier_", "doll/frost_"}) {
            std::smatch m;
            std::string art = source(coat + std::to_string(i));
            ASSERT_TRUE(std::regex_search(art, m, coatFill)) << coat << i;
            // drawn in that cream's colour, or a shade of it nearer to it than to any other cream
            Color fill;
            ASSERT_TRUE(Color::FromHex(m[1].str().c_str(), fill));
            auto distance = [&](const char* hex) {
                Color c;
                Color::FromHex(hex, c);
                return std::abs(c.r - fill.r) + std::abs(c.g - fill.g) + std::abs(c.b - fill.b);
            };
            int nearest = 0;
            for (int k = 1; k < 8; ++k)
                if (distance(creams[k]) < distance(creams[nearest]))
                    nearest = k;
            EXPECT_EQ(nearest, i) << coat << i << " is drawn in " << m[1];
            EXPECT_LT(distance(creams[i]), 0.3f) << coat << i << " is drawn in " << m[1];
        }
    }
    // and the doll scene's saved-cake pictures (in its levels' prefabs) list them in that order
    std::vector<nlohmann::json> docs;
    for (int level = 0; level < 8; ++level) {
        std::ifstream in(ScenesDir() + "/prefabs/DollLevel" + std::to_string(level) + ".json");
        docs.push_back(nlohmann::json::parse(in, nullptr, false));
        ASSERT_TRUE(docs.back().is_object()) << "level " << level;
    }
    int lists = 0;
    std::vector<const nlohmann::json*> todo;
    for (const auto& doc : docs)
        todo.push_back(&doc["object"]);
    while (!todo.empty()) {
        const nlohmann::json& o = *todo.back();
        todo.pop_back();
        if (o.contains("children"))
            for (const auto& c : o["children"])
                todo.push_back(&c);
        if (!o.contains("components"))
            continue;
        for (const auto& c : o["components"]) {
            if (c.value("type", "") != "CakeSaving" || !c.contains("Layers"))
                continue;
            const auto& pics = c["Layers"];
            ASSERT_EQ(pics.size(), 8u);
            std::string first = pics[0].get<std::string>();
            std::string stem = first.substr(0, first.rfind('_') + 1); // doll/tier_, doll/frost_, doll/deco_
            for (size_t n = 0; n < pics.size(); ++n)
                EXPECT_EQ(pics[n].get<std::string>(), stem + std::to_string(n)) << o.value("name", "");
            ++lists;
        }
    }
    EXPECT_GT(lists, 0);
}
