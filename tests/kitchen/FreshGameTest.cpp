#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "kitchen/Scene6GameManager.h"
#include "shell/PrefKeys.h"
#include "shell/SavedCakes.h"
#include "tests/kitchen/KitchenFixture.h"

// The shipped script of a whole fresh game: menu, the six kitchen stages, the cake saved as cake 0 and the doll
// scene opened through the loading screen.
TEST_F(KitchenFixture, FreshGamePlaysAllSixStagesAndSavesCakeZeroForTheDoll) {
    Boot();
    AnalyticsReady();
    std::string error;
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/FreshGame.script", error)) << error;
    play->Advance(175);

    EXPECT_EQ(Count("stage 6 requested"), 1);
    EXPECT_EQ(Count("Loaded scene DollCakeGamePlay"), 1);
    EXPECT_EQ(play->SceneName(), "DollCakeGamePlay");
    EXPECT_EQ(prefs().GetInt(PrefKeys::CreamCount), 2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::BakeCakeTotal), 1);
    SavedCakes::Cake cake = SavedCakes::Read(prefs(), 0);
    const int decorations[3] = {0, 2, 3}; // cherries, hearts, stars; every coat strawberry
    for (int l = 0; l < 3; ++l) {
        for (int p = 0; p < 3; ++p)
            EXPECT_TRUE(prefs().HasKey(PrefKeys::BakeCake(l, p, 0))) << l << p;
        EXPECT_EQ(cake.choice[l][0], 0);
        EXPECT_EQ(cake.choice[l][1], 0);
        EXPECT_EQ(cake.choice[l][2], decorations[l]);
    }
    EXPECT_EQ(GameManager1::Instance().creamOrcake, "");
    for (const auto& line : play->Log().Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;
}

// The more-cream loop in the real kitchen: a locked colour on the layer cake, Yes, and the kitchen opens again on
// the cream path; that path ends on the layer cake, whose finished cake clears the path, so the next visit is a
// full run.
TEST_F(KitchenFixture, MoreCreamYesRunsTheCreamPathBackToTheLayerCakeWhichEndsIt) {
    using engine::Vec2;
    auto TimeOfLast = [&](const std::string& line) {
        double t = -1;
        for (size_t i = 0; i < play->Log().Lines().size(); ++i)
            if (play->Log().Lines()[i] == line)
                t = play->Log().Times()[i];
        return t;
    };
    auto cut = [&](Vec2 zone, double wait) {
        play->Drag("Scene6/Knife", zone, 0.6f);
        play->Advance(wait);
    };
    auto layerCake = [&] {
        play->Advance(1.5);
        cut({5.6f, -0.44f}, 2.6);
        cut({5.6f, -1.62f}, 3.3);
    };
    EnterKitchen();
    Controller()->MoveToScene6();
    layerCake();
    ASSERT_EQ(play->Get<Scene6GameManager>("Scene6")->step(), Scene6GameManager::Step::PickColour);
    play->Tap("Scene6/Panels/SidePanel/Colours/Cream4"); // chocolate: not made
    play->Advance(0.6);
    play->Tap("Scene6/Panels/MoreCreamPanel/Box/Yes");
    for (int i = 0; i < 20 && Count("Loaded scene CakeGamePlay") < 2; ++i)
        play->Advance(1.0); // the loading screen, and its interstitial
    play->Frames(2);
    EXPECT_EQ(GameManager1::Instance().creamOrcake, "cream");
    EXPECT_EQ(Count("Loaded scene CakeGamePlay"), 2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::BakeCakeTotal), 0) << "the abandoned cake is not counted";

    // the kitchen's cream-path script, timed from this second kitchen's opening
    std::ifstream file(engine::ScenesDir() + "/CakeGamePlayCream.script");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<engine::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript(text.str(), actions, error)) << error;
    double opened = TimeOfLast("Loaded scene CakeGamePlay");
    for (auto& a : actions)
        a.time += opened;
    auto player = std::make_shared<engine::InputScriptPlayer>(std::move(actions));
    engine->input.feed = [player](engine::Engine& e) { player->Step(e); };
    for (int i = 0; i < 60 && Count("stage 6 requested") < 2; ++i)
        play->Advance(1.0);
    ASSERT_EQ(Count("stage 6 requested"), 2) << "the cream path reaches the layer cake";
    layerCake();
    EXPECT_EQ(prefs().GetInt(PrefKeys::CreamCount), 4);
    for (int l = 0; l < 3; ++l) {
        float y0 = -2.2f + 1.18f * float(l);
        for (int coat = 0; coat < 2; ++coat) {
            play->Tap("Scene6/Panels/SidePanel/Colours/Cream3"); // the lemon just made
            play->Advance(0.6);
            int k = 0;
            for (float dy : {-0.7f, -0.45f, -0.2f, 0.05f, 0.3f, 0.55f, 0.75f}) {
                float x = k++ % 2 == 0 ? 2.7f : -2.7f;
                play->Drag({-x, y0 + dy}, {x, y0 + dy}, 0.35f);
            }
            play->Advance(0.9);
        }
        play->Tap("Scene6/Panels/DecorPanel/Decorations/Decor" + std::to_string(l + 3));
        play->Advance(2.2);
    }
    play->Advance(1.0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::BakeCakeTotal), 1);
    EXPECT_EQ(GameManager1::Instance().creamOrcake, "") << "the next visit is a full run";
    EXPECT_EQ(GameManager1::Instance().sceneSave, "GP");
    EXPECT_EQ(SavedCakes::Read(prefs(), 0).choice[2][2], 5);
    EXPECT_EQ(SavedCakes::Read(prefs(), 0).choice[1][0], 3);
}
