#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "tests/dollcake/DollCakeFixture.h"

using engine::GameObject;

// The first contest on a device is won; both shown scores end on their targets; fifty bites eat the cake, show
// both controls, and a fifty-first takes nothing; eating again makes the cake whole.
TEST_F(DollCakeFixture, TheFirstContestIsWonAndFiftyBitesEatTheCake) {
    ToEating(1);
    GamePlayManager* g = Tasting();
    EXPECT_EQ(g->WinCheck, 0);
    EXPECT_GE(g->targetScore1, 70);
    EXPECT_LE(g->targetScore1, 79);
    EXPECT_GE(g->targetScore2, 60);
    EXPECT_LE(g->targetScore2, 69);
    EXPECT_EQ(g->ShownScore1(), g->targetScore1);
    EXPECT_EQ(g->ShownScore2(), g->targetScore2);
    EXPECT_EQ(Count("player1 won"), 2); // once per side
    EXPECT_EQ(Count("player2 won"), 0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::FirstTime), 1);

    float whole = CakeLeft();
    engine::Vec3 centre = g->playerCakeRefCenter->Position();
    for (int i = 0; i < 49; ++i)
        play->Tap({centre.x + float(i % 7 - 3) * 0.35f, centre.y + float(i % 5 - 2) * 0.4f});
    play->Advance(0.6);
    EXPECT_EQ(g->EatAgain->LocalScale().x, 0.0f);
    play->Tap(centre.xy());
    play->Advance(0.6);
    EXPECT_FLOAT_EQ(g->EatAgain->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(g->NextCake->LocalScale().x, 1.0f);
    play->Tap(centre.xy());
    EXPECT_EQ(g->Bites(), 50);
    EXPECT_EQ(g->depthMaskParent->ChildCount(), 50);
    EXPECT_LT(CakeLeft(), whole * 0.8f); // the bites took pieces out of the layers

    g->EatAgainCake();
    play->Frames(2);
    EXPECT_EQ(g->Bites(), 0);
    EXPECT_EQ(g->depthMaskParent->ChildCount(), 0);
    EXPECT_FLOAT_EQ(CakeLeft(), whole);
    play->Tap(centre.xy());
    EXPECT_EQ(g->Bites(), 1);
}

// Taps beside the cake, on the doll above it and on the floor bite the cake's nearest edge: every bite's crumbs
// lie on the cake.
TEST_F(DollCakeFixture, BitesBesideTheCakeLeaveTheirCrumbsOnIt) {
    ToEating(0);
    GamePlayManager* g = Tasting();
    std::vector<engine::Bounds> layers;
    for (GameObject* t : {g->playerCake.Get()}) {
        std::vector<GameObject*> todo{t};
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            if (o->Get<engine::ScratchCard>())
                layers.push_back(o->Get<engine::SpriteRenderer>()->WorldBounds());
            for (int i = 0; i < o->ChildCount(); ++i)
                todo.push_back(o->Child(i));
        }
    }
    ASSERT_EQ(layers.size(), 9u);
    engine::Vec3 centre = g->playerCakeRefCenter->Position();
    const engine::Vec2 taps[] = {{centre.x - 5, centre.y},        {centre.x + 5, centre.y - 1},
                                 {centre.x, centre.y - 4},        {centre.x - 2, centre.y + 6},
                                 {centre.x + 0.3f, centre.y + 3}, centre.xy()};
    for (engine::Vec2 t : taps)
        play->Tap(t);
    GameObject* bites = g->depthMaskParent.Get();
    const engine::Vec2 kEdge{0.01f, 0.01f}; // crumbs may touch a layer's edge
    ASSERT_EQ(bites->ChildCount(), 6);
    for (int i = 0; i < bites->ChildCount(); ++i) {
        engine::Bounds crumbs = bites->Child(i)->Get<engine::SpriteRenderer>()->WorldBounds();
        bool onALayer = false;
        for (const engine::Bounds& l : layers)
            onALayer = onALayer || (l.Contains(crumbs.Min().xy() + kEdge) && l.Contains(crumbs.Max().xy() - kEdge));
        EXPECT_TRUE(onALayer) << "the crumbs of the tap at " << taps[i].x << "," << taps[i].y << " lie at "
                              << crumbs.center.x << "," << crumbs.center.y;
    }
}

// Next raises "CurrentCake" while it is 7 or less and moves the level on; after the eighth doll the first.
struct NextCase {
    int level, currentCake, wantLevel, wantCurrent;
};
using Next = DollCakeCases<NextCase>;
TEST_P(Next, CountsTheCakeAndAfterTheLastDollComesTheFirst) {
    const NextCase c = GetParam();
    prefs().SetInt(PrefKeys::CurrentCake, c.currentCake);
    GameManager1::Instance().level = c.level;
    play->Load("DollCakeGamePlay");
    play->Frames(2);
    Tasting()->MoveToLevel();
    Tasting()->MoveToLevel(); // a second press goes nowhere further
    EXPECT_EQ(GameManager1::Instance().level, c.wantLevel);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCake), c.wantCurrent);
    EXPECT_EQ(GameManager1::Instance().sceneSave, "CGP");
}
INSTANTIATE_TEST_SUITE_P(Levels, Next,
                         ::testing::Values(NextCase{0, 0, 1, 1}, NextCase{6, 7, 7, 8}, NextCase{7, 8, 0, 8}));

TEST_F(DollCakeFixture, ALevelPastTheDollsPlaysTheLastOne) {
    GameManager1::Instance().level = 11;
    play->Load("DollCakeGamePlay");
    play->Frames(2);
    EXPECT_TRUE(play->Object("AllCakes/Level7")->ActiveSelf());
}

// The contest tune replaces the scene's music, unless the music is switched off.
using ContestTune = DollCakeCases<int>;
TEST_P(ContestTune, PlaysOnlyWithTheMusicOn) {
    const int musicOff = GetParam();
    prefs().SetInt(PrefKeys::MusicB, musicOff);
    GameObject* player = engine->world.Create("GamePlayMusicPlayer");
    engine->world.KeepAcrossLoads(player);
    auto* music = player->Add<engine::SoundSource>();
    music->clip.name = "music/dollcake";
    music->loop = true;
    if (!musicOff)
        music->Play();
    PlayToSubmit(0);
    play->Advance(3.5);
    EXPECT_EQ(music->clip.name, musicOff ? "music/dollcake" : "music/contest");
    EXPECT_EQ(music->IsPlaying(), !musicOff);
}
INSTANTIATE_TEST_SUITE_P(MusicB, ContestTune, ::testing::Values(0, 1));

// Submitting covers the change to the contest with the loading overlay: it stays drawn (and fills) while the
// room behind it turns into the contest, and goes with the interstitial.
TEST_F(DollCakeFixture, TheContestsLoadingOverlayIsShownOverTheChange) {
    PlayToSubmit(0);
    play->Advance(1.0);
    GameObject* overlay = Manager()->Loading.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(Tasting()->ComparisonScene->ActiveInHierarchy());
    EXPECT_TRUE(overlay->ActiveInHierarchy()) << "hidden with the decorating room";
    EXPECT_TRUE(overlay->Get<engine::Image>()->enabled());
    auto* bar = Manager()->fillImage->Get<engine::Image>();
    const float early = bar->FillAmount();
    play->Advance(1.0);
    EXPECT_GT(bar->FillAmount(), early);
    play->Advance(2.5);
    EXPECT_FALSE(overlay->ActiveInHierarchy());
}

// The rival's looks come from the game's seeded draws: the same seed, the same rival and outcome.
TEST_F(DollCakeFixture, TheSameSeedGivesTheSameRivalAndDifferentSeedsDifferentOnes) {
    auto looks = [&](uint64_t seed) {
        TearDown();
        SetUp();
        prefs().SetInt(PrefKeys::FirstTime, 1);
        engine->random.Seed(seed);
        PlayToSubmit(2);
        play->Advance(3);
        std::string out = std::to_string(Tasting()->WinCheck) + std::to_string(Tasting()->targetScore1);
        GameObject* rival = Tasting()->randomCake->Child(3)->Child(2);
        for (int i = 0; i < rival->ChildCount(); ++i) {
            GameObject* c = rival->Child(i);
            if (auto* sr = c->Get<engine::SpriteRenderer>())
                out += c->Name() + (sr->enabled() ? "+" : "-");
        }
        for (int i = 0; i < rival->Find("Dress")->ChildCount(); ++i) {
            engine::Color col = rival->Find("Dress")->Child(i)->Get<engine::OverlayColor>()->color;
            out += std::to_string(int(col.r * 255)) + "," + std::to_string(int(col.g * 255)) + ";";
        }
        for (int t = 0; t < 3; ++t)
            out += Tasting()->randomCake->Child(t)->Get<engine::SpriteRenderer>()->sprite.name;
        int copies = 0;
        for (int i = 0; i < rival->Find("Spots")->ChildCount(); ++i)
            copies += rival->Find("Spots")->Child(i)->ChildCount();
        return out + " copies " + std::to_string(copies);
    };
    std::string a = looks(7);
    EXPECT_EQ(looks(7), a);
    EXPECT_TRUE(looks(8) != a || looks(9) != a);
}
