#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/services/FilePreferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameMusicPlayer.h"
#include "shell/ParentalGate.h"
#include "shell/ParentsCorner.h"
#include "shell/PrefKeys.h"
#include "tests/shell/ShellFixture.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

const char* kCard = "Canvas/ParentsCorner/Card/";

} // namespace

class ParentsCornerFixture : public ShellFixture {
protected:
    /// A save with progress: four entries open, a finished cake, two creams, the first tasting done, a colour
    /// unlocked by a rewarded video; and one key that is not a number, so the file is kept as damaged.
    const std::string saved = "{\"CurrentCake\": 3, \"BakeCakeTotal\": 1, \"BakeCake0_0_0\": 2, \"BakeCake2_2_0\": 4, "
                              "\"CreamCount\": 2, \"CreamColor0\": 3, \"CreamColor1\": 1, \"FirstTime\": 1, "
                              "\"Button-3\": 1, \"Strawberry\": 1, \"Odd\": \"x\"}";

    void WithSavedProgress() {
        path = ::testing::TempDir() + "frosting_parents_prefs_" + std::to_string(getpid()) + ".json";
        std::remove(path.c_str());
        std::remove((path + ".damaged").c_str());
        std::ofstream(path) << saved;
        play.reset();
        engine.reset();
        engine =
            std::make_unique<engine::Engine>(engine::EngineConfig{}, std::make_unique<engine::FilePreferences>(path));
        play = std::make_unique<frosting::test::Play>(*engine);
    }
    void TearDown() override {
        ShellFixture::TearDown();
        if (!path.empty()) {
            std::remove(path.c_str());
            std::remove((path + ".damaged").c_str());
        }
    }
    /// Opens the corner from the menu, answering the gate rightly.
    void OpenCorner() {
        play->Tap("Canvas/Parents");
        play->Advance(0.4); // the gate came up under the finger: its answers take taps a moment later
        ParentalGate* gate = ParentalGate::Showing();
        ASSERT_NE(gate, nullptr);
        for (int i = 0; i < 3; ++i)
            if (gate->Choices()[size_t(i)] == gate->Target()) {
                play->Tap("Canvas/ParentalGate/Card/Answers/" + std::to_string(i));
                break;
            }
        play->Advance(0.4);
        ASSERT_NE(ParentsCorner::Showing(), nullptr);
    }
    std::string SpriteOf(const std::string& path) { return play->Get<engine::Image>(path)->sprite.name; }
    engine::SoundSource* Music() {
        GameMusicPlayer* p = GameMusicPlayer::Instance();
        return p ? p->gameObject().Get<engine::SoundSource>() : nullptr;
    }
    bool Unlocked(int entry) {
        std::string e = "Canvas/SelectionPanel/Content/" + std::to_string(entry);
        return !play->Object(e + "/Lock")->ActiveSelf() && play->Get<engine::Button>(e + "/Button")->interactable;
    }

    std::string path;
};

// The shipped script, the way a grown-up plays it: the gate, music off, Start again through both questions.
TEST_F(ParentsCornerFixture, ScriptOpensTheCornerSwitchesMusicOffAndStartsAFreshGame) {
    WithSavedProgress();
    Boot();
    std::string error;
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/ParentsCorner.script", error)) << error;
    play->Advance(10.5);
    ASSERT_NE(ParentsCorner::Showing(), nullptr) << "the script's gate answer missed: the log names the number";
    EXPECT_TRUE(Unlocked(3));
    EXPECT_EQ(play->Get<engine::Text>(std::string(kCard) + "Version")->GetText(),
              "Version " + engine->app.VersionText());

    play->Advance(0.7); // the corner's music switch
    EXPECT_EQ(play->Pref(PrefKeys::MusicB), 1);
    EXPECT_EQ(SpriteOf("Canvas/MusicSwitch"), "parents/music_off") << "the menu's switch follows";
    EXPECT_EQ(SpriteOf(std::string(kCard) + "Music/Switch"), "parents/music_off");
    EXPECT_EQ(SpriteOf("Canvas/SoundSwitch"), "parents/sound_on");
    ASSERT_NE(Music(), nullptr);
    EXPECT_FALSE(Music()->IsPlaying()) << "the music stops at once, not at the next scene";

    play->Advance(1.0); // Start again: the first question, nothing cleared yet
    EXPECT_TRUE(play->Object("Canvas/ParentsCorner/FirstConfirmation")->ActiveSelf());
    EXPECT_EQ(play->Pref(PrefKeys::CurrentCake), 3);
    play->Advance(1.1); // yes: the second question, still nothing cleared
    EXPECT_FALSE(play->Object("Canvas/ParentsCorner/FirstConfirmation")->ActiveSelf());
    EXPECT_TRUE(play->Object("Canvas/ParentsCorner/SecondConfirmation")->ActiveSelf());
    EXPECT_EQ(play->Pref(PrefKeys::BakeCakeTotal), 1);

    play->Advance(6.0); // clear: the menu again, fresh, and its cake list
    EXPECT_EQ(play->SceneName(), "MainMenu");
    EXPECT_EQ(ParentsCorner::Showing(), nullptr);
    EXPECT_TRUE(play->Object("Canvas/SelectionPanel")->ActiveSelf());
    EXPECT_TRUE(Unlocked(0));
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(Unlocked(i)) << "entry " << i;
    EXPECT_FALSE(Music()->IsPlaying()) << "the menu's reload keeps the music off";
    EXPECT_EQ(SpriteOf("Canvas/MusicSwitch"), "parents/music_off");

    // the child's progress is gone; the switches and what videos unlocked stay
    for (const char* key : {"CurrentCake", "BakeCakeTotal", "BakeCake0_0_0", "BakeCake2_2_0", "CreamCount",
                            "CreamColor0", "CreamColor1", "FirstTime"})
        EXPECT_FALSE(engine->prefs->HasKey(key)) << key;
    EXPECT_EQ(play->Pref("Button-3"), 1);
    EXPECT_EQ(play->Pref("Strawberry"), 1);
    EXPECT_EQ(GameManager1::Instance().creamOrcake, "");
    EXPECT_EQ(GameManager1::Instance().level, 0);

    // saved as such; the copy of the damaged file it was read from is still there, as it was
    engine->prefs->PersistIfDirty();
    std::string now = ReadAll(path);
    EXPECT_EQ(now.find("CurrentCake"), std::string::npos) << now;
    EXPECT_NE(now.find("\"MusicB\": 1"), std::string::npos) << now;
    EXPECT_EQ(ReadAll(path + ".damaged"), saved);
}

// Every way out before the second answer keeps the progress; so do a refused gate and a bare StartAgain.
TEST_F(ParentsCornerFixture, NothingButBothAnswersClearsProgress) {
    play->Load("MainMenu");
    prefs().SetInt(PrefKeys::CurrentCake, 2);
    play->Advance(3.5);
    const std::string corner = "Canvas/ParentsCorner/";
    struct Case {
        const char* what;
        std::function<void()> steps;
    };
    const Case cases[] = {
        {"no on the first question", [&] { play->Tap(corner + "FirstConfirmation/Card/No"); }},
        {"keep on the second",
         [&] {
             play->Tap(corner + "FirstConfirmation/Card/Yes");
             play->Advance(0.4);
             play->Tap(corner + "SecondConfirmation/Card/No");
         }},
        {"escape on the second",
         [&] {
             play->Tap(corner + "FirstConfirmation/Card/Yes");
             play->Key("escape");
         }},
        {"a double tap on the first question's yes",
         [&] {
             // the second question has its keep button where the first has its yes
             engine::Vec2 yes = play->PositionOf(corner + "FirstConfirmation/Card/Yes").xy();
             play->Tap(yes);
             play->Tap(yes); // lands on the question that came up under it: taken by neither
             play->Advance(0.4);
             ASSERT_NE(play->Object(corner + "SecondConfirmation"), nullptr);
             EXPECT_TRUE(play->Object(corner + "SecondConfirmation")->ActiveSelf());
             play->Tap(corner + "SecondConfirmation/Card/No");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenCorner();
        ParentsCorner::Showing()->StartAgain(); // bound to the second question only
        play->Tap(corner + "Card/StartAgain");
        play->Advance(0.4); // the question came up under the finger
        c.steps();
        play->Frames(1);
        EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCake), 2);
        EXPECT_EQ(play->SceneName(), "MainMenu");
        play->Key("escape"); // and the corner closes
        play->Frames(1);
        EXPECT_EQ(ParentsCorner::Showing(), nullptr);
    }

    // a refused gate opens no corner; a build without the gate opens it at once
    play->Tap("Canvas/Parents");
    play->Advance(0.4);
    play->Tap("Canvas/ParentalGate/Card/Close");
    play->Frames(1);
    EXPECT_EQ(ParentsCorner::Showing(), nullptr);
    engine->app.parentalGate = false;
    play->Tap("Canvas/Parents");
    play->Frames(1);
    EXPECT_NE(ParentsCorner::Showing(), nullptr);
}

// Both switches of a key agree whichever is flipped; sound off pauses the sounds at once, the music plays on.
TEST_F(ParentsCornerFixture, MenuAndCornerSwitchesStayInStep) {
    Boot();
    engine->scenes.Load("MainMenu");
    play->Advance(3.5);
    OpenCorner();
    play->Tap(std::string(kCard) + "Sounds/Switch");
    EXPECT_EQ(prefs().GetInt(PrefKeys::SoundB), 1);
    EXPECT_TRUE(engine->audio.listenerPaused);
    EXPECT_TRUE(Music()->IsPlaying());
    play->Frames(1);
    EXPECT_EQ(SpriteOf("Canvas/SoundSwitch"), "parents/sound_off");
    play->Key("escape");
    play->Frames(1);
    play->Tap("Canvas/SoundSwitch");
    EXPECT_EQ(prefs().GetInt(PrefKeys::SoundB), 0);
    EXPECT_FALSE(engine->audio.listenerPaused);
    play->Tap("Canvas/MusicSwitch");
    EXPECT_FALSE(Music()->IsPlaying());
    OpenCorner();
    EXPECT_EQ(SpriteOf(std::string(kCard) + "Music/Switch"), "parents/music_off");
    EXPECT_EQ(SpriteOf(std::string(kCard) + "Sounds/Switch"), "parents/sound_on");
    // a value no switch writes ("SoundB" 2 leaves the pause as it was) shows on, and a flip turns it off
    prefs().SetInt(PrefKeys::SoundB, 2);
    play->Tap(std::string(kCard) + "Sounds/Switch");
    EXPECT_EQ(prefs().GetInt(PrefKeys::SoundB), 1);
}
