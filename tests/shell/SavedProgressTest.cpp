#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dollcake/CakeSaving.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/services/FilePreferences.h"
#include "shell/PrefKeys.h"
#include "tests/dollcake/DollCakeFixture.h"
#include "tests/shell/ShellFixture.h"

using namespace engine;

namespace {

// A child's progress after two cakes: both saved whole, two creams made, the second cake unlocked, music off.
std::map<std::string, int> GoodProgress() {
    std::map<std::string, int> p = {{"BakeCakeTotal", 2}, {"CreamCount", 2},  {"CreamColor0", 0},
                                    {"CreamColor1", 3},   {"CurrentCake", 1}, {"MusicB", 1},
                                    {"SoundB", 0},        {"FirstTime", 1},   {"Button-1", 1}};
    for (int cake = 0; cake < 2; ++cake)
        for (int k = 0; k < 9; ++k)
            p[PrefKeys::BakeCake(k / 3, k % 3, cake)] = (k + cake) % 8;
    return p;
}

// What the layer-cake stage's shipped script chooses, layer by layer: two creams and a decoration.
constexpr int kScriptCake[3][3] = {{0, 3, 0}, {3, 0, 2}, {0, 0, 3}};

struct DamagedKey {
    std::string key;
    std::string value; // as written in the file; empty: the key again with a byte that is not UTF-8
};

/// Every kind of saved key (a family by one of its members the stage does not need), each with every damage.
std::vector<DamagedKey> Cases() {
    const char* keys[] = {"CurrentCake", "BakeCakeTotal", "CreamCount",  "FirstTime", "MusicB",
                          "SoundB",      "BakeCake1_1_1", "CreamColor2", "Button-1"};
    const char* values[] = {"-2147483648", "2147483647", "-3", "\"2\"", "2.5", "1e400", ""};
    std::vector<DamagedKey> cases;
    for (const char* k : keys)
        for (const char* v : values)
            cases.push_back({k, v});
    return cases;
}

class SavedProgress : public ShellFixture, public ::testing::WithParamInterface<DamagedKey> {
protected:
    std::string path = ::testing::TempDir() + "frosting_saved_progress_" + std::to_string(getpid()) + ".json";

    void TearDown() override {
        ShellFixture::TearDown();
        std::remove(path.c_str());
        std::remove((path + ".damaged").c_str());
    }
    /// Writes the good progress with the one damaged key, and starts the game on it.
    void StartOn(const DamagedKey& d) {
        std::string text = "{";
        for (const auto& [k, v] : GoodProgress())
            if (k != d.key || d.value.empty())
                text += "\"" + k + "\": " + std::to_string(v) + ", ";
        text += d.value.empty() ? "\"" + d.key + "\xff\": 1}" : "\"" + d.key + "\": " + d.value + "}";
        std::ofstream(path, std::ios::trunc) << text;
        play.reset();
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{}, std::make_unique<FilePreferences>(path));
        play = std::make_unique<frosting::test::Play>(*engine);
    }
};

TEST_P(SavedProgress, ADamagedKeyCostsOnlyItselfAndTheNextCakeIsSavedBesideTheOld) {
    const DamagedKey& d = GetParam();
    StartOn(d);
    // a whole layer cake: cut, coated, decorated, saved; the doll scene opens with the saved cakes to choose from
    GameManager1::Instance().creamOrcake = "cream"; // as the stage's own scene plays it
    play->Load("LayerCakeStage");
    play->Frames(2);
    std::string error;
    ASSERT_TRUE(StartInputScript(*engine, ScenesDir() + "/LayerCakeStage.script", error)) << error;
    play->Advance(46.0);
    for (int i = 0; i < 20 && engine->scenes.Active().name != "DollCakeGamePlay"; ++i)
        play->Advance(0.5);
    ASSERT_EQ(engine->scenes.Active().name, "DollCakeGamePlay");
    play->Advance(1.0);
    GameObject* row = play->Object("AllCakes/Level" + std::to_string(GameManager1::Instance().level) +
                                   "/CakeSelect/Scroll/Viewport/Content");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ChildCount(), 3) << "the two old cakes and the new one";

    // then the menu: the first cake can always be chosen, and it opens the kitchen
    play->Load("MainMenu");
    play->Advance(3.5);
    play->Tap("Canvas/Play");
    play->Advance(0.5); // the list that came up under the finger takes a new press
    play->Tap("Canvas/SelectionPanel/Content/0/Button");
    play->Frames(2);
    ASSERT_EQ(engine->scenes.Active().name, "CakeGamePlay");

    // nothing counted up to a damaged number: a few thousand reads for the whole visit
    EXPECT_LT(engine->prefs->Reads(), 20000);

    play.reset();
    engine.reset(); // saves
    FilePreferences saved(path);
    std::map<std::string, int> want = GoodProgress();
    want["CreamCount"] += 2; // the two cuts
    want["BakeCakeTotal"] = 3;
    want["CurrentCake"] = 1;
    for (int l = 0; l < 3; ++l)
        for (int p = 0; p < 3; ++p)
            want[PrefKeys::BakeCake(l, p, 2)] = kScriptCake[l][p];
    for (const auto& [k, v] : want) {
        if (k == d.key && !d.value.empty() && k != "BakeCakeTotal")
            continue; // the damaged key itself (a damaged count of cakes is counted again)
        EXPECT_EQ(saved.GetInt(k, -12345), v) << k;
    }
    const auto& r = *PrefKeys::RangeOf(d.key);
    if (saved.HasKey(d.key)) {
        EXPECT_GE(saved.GetInt(d.key), r.min);
        EXPECT_LE(saved.GetInt(d.key), r.max);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKey, SavedProgress, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamagedKey>& info) {
                             std::string name;
                             std::string v =
                                 info.param.key + "_" + (info.param.value.empty() ? "notUtf8" : info.param.value);
                             for (char c : v)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : c == '-' ? 'm' : '_';
                             return name;
                         });

} // namespace

// Past the most buttons the cake row holds, the row shows the newest cakes, the last one at its end.
TEST_F(DollCakeFixture, PastTheMostButtonsTheRowShowsTheNewestCakes) {
    for (int c = 0; c < 502; ++c)
        SaveCake({c % 8, 1, 2, 3, 4, 5, 6, 7, c == 501 ? 6 : 0});
    Open(0);
    GameObject* row = play->Object(P("CakeSelect/Scroll/Viewport/Content"));
    ASSERT_EQ(row->ChildCount(), 500);
    auto decoration = [&](int button) { // the top tier's decoration picture of that button
        GameObject* b = row->Child(button);
        GameObject* top = b->Child(b->ChildCount() - 1);
        return top->Child(top->ChildCount() - 1)->Get<CakeSaving>();
    };
    ASSERT_NE(decoration(499), nullptr);
    EXPECT_EQ(decoration(499)->SavedIndex(), 6) << "the newest cake stands last";
    EXPECT_EQ(decoration(0)->cakeNumber, 2) << "the two oldest are left out";
}
