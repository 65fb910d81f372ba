/*
 * Plays the main menu the way a child would, by loading scenes, advancing time and tapping objects
 * by their path, then checks what is shown, stored, logged or opened. Progress and sound switches
 * go in through prefs(), mostly before the scene load that reads them. Most tests let 3.5 seconds
 * pass after the load so that the intro is over before the first tap. Links end up in
 * engine->app.openedURLs, which stays empty until the right number is tapped in the gate. The
 * music tests use a small fixture that finds the player anew after each scene change.
 */
#include "engine/audio/SoundSource.h"
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameMusicPlayer.h"
#include "shell/MainMenuScript.h"
#include "shell/ParentalGate.h"
#include "shell/PrefKeys.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Relies on the order of an entry's children: the button is child 1 and the lock child 2. An entry
// that does not exist reads as locked. The button must be usable and the lock hidden, so a
// half-unlocked entry counts as locked too.
bool EntryUnlocked(frosting::test::Play& play, int i) {
    engine::GameObject* content = play.Object("Canvas/SelectionPanel/Content");
    engine::GameObject* entry = content ? content->Child(i) : nullptr;
    if (!entry)
        return false;
    auto* button = entry->Child(1)->Get<engine::Button>();
    bool lockShown = entry->Child(2)->ActiveSelf();
    return button && button->enabled() && button->interactable && !lockShown;
}

} // namespace

struct UnlockCase {
    // The value of CurrentCake before the menu loads; 0 leaves the key unwritten, as on a first
    // start.
    int stored;
    // What the menu leaves in the preferences: a number past the last cake is corrected there, a
    // negative one is not.
    int storedAfter;
    int unlockedUpTo; // -1: none
};

class MenuUnlocks : public ShellFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MenuUnlocks, CakeListUnlocksEntriesUpToCurrentCake) {
    const UnlockCase c = GetParam();
    if (c.stored != 0)
        prefs().SetInt(PrefKeys::CurrentCake, c.stored);
    // Starts from a stopped clock, as a scene left while paused would; without the reset the intro
    // checked below could not run.
    engine->time.timeScale = 0; // the menu restores normal speed itself
    play->Load("MainMenu");
    play->Advance(0.1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCake), c.storedAfter);
    // The list has entries 0 to 7. With -1 the comparison is false for each of them, so all must
    // be locked.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(EntryUnlocked(*play, i), i <= c.unlockedUpTo) << "entry " << i;
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    play->Advance(3.0);
    EXPECT_NEAR(play->Object("Canvas/Play")->LocalScale().x, 1.0f, 1e-4f) << "the intro ran to its end";
    EXPECT_NEAR(play->PositionOf("Title").y, play->PositionOf("TitleRef").y, 1e-4f);
}

// 0 opens only the first cake and 3 opens entries 0 to 3. 8 is one past the end, so it is stored
// back as 7 and opens everything. -2 stays as it is and opens nothing.
INSTANTIATE_TEST_SUITE_P(Stored, MenuUnlocks,
                         ::testing::Values(UnlockCase{0, 0, 0}, UnlockCase{3, 3, 3}, UnlockCase{8, 7, 7},
                                           UnlockCase{-2, -2, -1}));

TEST_F(ShellFixture, TwoPopupWarningsOneSecondApartHideThreeSecondsAfterTheFirst) {
    play->Load("MainMenu");
    auto* menu = play->Get<MainMenuScript>("Menu");
    ASSERT_NE(menu, nullptr);
    engine::GameObject* popup = play->Object("Canvas/Popup");
    menu->popupWarning();
    EXPECT_TRUE(play->Logged("popup up warning "));
    EXPECT_TRUE(popup->ActiveSelf());
    play->Advance(1.0);
    menu->popupWarning();
    // At a quarter of the speed the remaining 2.1 seconds are only about half a second of game
    // time, so a popup timed by the game clock would still be up at the end.
    engine->time.timeScale = 0.25f; // the popup keeps real time
    // 1.0 + 1.9 makes 2.9 seconds since the first call, just short of the limit; the next step
    // goes to 3.1.
    play->Advance(1.9);
    EXPECT_TRUE(popup->ActiveSelf());
    play->Advance(0.2);
    EXPECT_FALSE(popup->ActiveSelf()) << "hidden 3 s after the first call";
    // Now 4.3 seconds, past the point where the second call's own 3 seconds would end: that call
    // must not bring the popup back.
    play->Advance(1.2);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(ShellFixture, ChoosingACakeSetsTheLevelAndOpensTheKitchenDirectly) {
    // Opens all the cakes, so entry 5 can be tapped.
    prefs().SetInt(PrefKeys::CurrentCake, 7);
    auto& gm = GameManager1::Instance();
    // Recognisable values for two fields that choosing a cake must leave alone; they are compared
    // again at the end.
    gm.sceneSave = "Home";
    gm.creamOrcake = "cream";
    play->Load("MainMenu");
    play->Advance(3.5);
    play->Tap("Canvas/Play");
    play->Advance(0.4); // the list opened under the finger takes taps a moment later
    ASSERT_TRUE(play->Object("Canvas/SelectionPanel")->ActiveInHierarchy());
    play->Tap("Canvas/SelectionPanel/Content/5/Button");
    play->Frames(2);
    EXPECT_EQ(gm.level, 5);
    EXPECT_EQ(engine->scenes.Active().name, "CakeGamePlay");
    // The kitchen has to open without passing through the Loading scene.
    EXPECT_FALSE(play->Logged("Loaded scene Loading"));
    EXPECT_EQ(gm.sceneSave, "Home");
    EXPECT_EQ(gm.creamOrcake, "cream");
}

namespace {

// The three number buttons are named 0, 1 and 2 below this path, matching the order of Choices().
const char* kGateAnswers = "Canvas/ParentalGate/Card/Answers/";

/// The index of the gate's right (or a wrong) number button.
int GateButton(bool right) {
    // -1 means that no gate is up. With choices 4, 7, 2 and target 7, asking for the right button
    // gives 1 and asking for a wrong one gives 0, the first that does not match.
    ParentalGate* gate = ParentalGate::Showing();
    if (!gate)
        return -1;
    for (int i = 0; i < 3; ++i)
        if ((gate->Choices()[size_t(i)] == gate->Target()) == right)
            return i;
    return -1;
}

} // namespace

TEST_F(ShellFixture, EveryLinkLeavesOnlyThroughTheGrownUpsGate) {
    // Set to a known value because the rating link is built from it.
    engine->app.bundleId = "com.orvanestudio.frosting.test";
    play->Load("MainMenu");
    play->Advance(3.5);
    struct Case {
        const char* link;
        std::string address;
    };
    const Case cases[] = {
        {"Canvas/RateUs", std::string(FROSTING_STORE_BASE) + "/store/apps/details?id=com.orvanestudio.frosting.test"},
        {"Canvas/MoreGames", MainMenuScript::MoreGamesAddress()},
        {"Canvas/PrivacyPolicy", FROSTING_PRIVACY_URL},
    };
    // each way of not answering, then a wrong number: the gate goes, nothing opens, the menu is as it was
    const std::vector<std::function<void()>> refusals = {
        [&] { play->Tap("Canvas/ParentalGate/Card/Close"); },
        [&] { play->Key("escape"); },
        [&] {
            play->Tap(engine::Vec2{0, -12});
        }, // the shade around the card
        [&] { play->Tap(kGateAnswers + std::to_string(GateButton(false))); },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        for (size_t r = 0; r < refusals.size(); ++r) {
            play->Tap(c.link);
            play->Advance(0.4);
            ASSERT_NE(ParentalGate::Showing(), nullptr) << "refusal " << r;
            auto* question = play->Object("Canvas/ParentalGate/Card/Question")->Get<engine::Text>();
            // Checks only the beginning of the question, as the number that follows changes.
            EXPECT_EQ(question->GetText().rfind("Ask a grown-up!\nTap the number ", 0), 0u);
            refusals[r]();
            play->Frames(1);
            EXPECT_EQ(ParentalGate::Showing(), nullptr) << "refusal " << r;
            EXPECT_TRUE(engine->app.openedURLs.empty()) << "refusal " << r;
            // The tap that closed the gate must not also reach the menu behind it and open the
            // cake list.
            EXPECT_FALSE(play->Object("Canvas/SelectionPanel")->ActiveSelf()) << "refusal " << r;
            EXPECT_EQ(engine->scenes.Active().name, "MainMenu");
        }
        // The same link again, after all four refusals: they must not have blocked it or left an
        // address waiting.
        play->Tap(c.link);
        play->Advance(0.4);
        play->Tap(kGateAnswers + std::to_string(GateButton(true)));
        play->Frames(1);
        ASSERT_EQ(engine->app.openedURLs.size(), 1u);
        EXPECT_EQ(engine->app.openedURLs[0], c.address);
        EXPECT_EQ(ParentalGate::Showing(), nullptr);
        // The list belongs to the engine and would grow from link to link; the next one expects to
        // find it empty and then holding one address.
        engine->app.openedURLs.clear();
    }
    // a build without the gate opens at once
    engine->app.parentalGate = false;
    play->Tap("Canvas/PrivacyPolicy");
    EXPECT_EQ(ParentalGate::Showing(), nullptr);
    EXPECT_EQ(engine->app.openedURLs, std::vector<std::string>{FROSTING_PRIVACY_URL});
}

TEST_F(ShellFixture, AnyAddressHandedToTheSystemMeetsTheGateFirst) {
    // not only the menu's links: whatever hands an address over (a cross-promotion, say) is asked first
    play->Load("MainMenu");
    play->Advance(3.5);
    const std::string promo = "https://play.example/store/apps/details?id=com.orvanestudio.other";
    // True means the address was accepted, not that it was opened; the list is still empty while
    // the gate asks.
    EXPECT_TRUE(engine->app.OpenURL(promo));
    play->Frames(1);
    ASSERT_NE(ParentalGate::Showing(), nullptr);
    EXPECT_TRUE(engine->app.openedURLs.empty());
    engine->app.OpenURL(promo); // a second tap while the gate is up asks nothing more
    play->Tap(kGateAnswers + std::to_string(GateButton(true)));
    play->Frames(1);
    // One entry although the address was handed over twice, so the second request was not queued
    // behind the first.
    EXPECT_EQ(engine->app.openedURLs, std::vector<std::string>{promo});
    // Turned down by its scheme: the answer is false straight away, with no number to tap.
    EXPECT_FALSE(engine->app.OpenURL("file:///etc/passwd")); // refused before any gate
}

TEST_F(ShellFixture, GateAsksThreeDifferentNumbersOneOfThemTheOneNamed) {
    play->Load("MainMenu");
    play->Advance(3.5);
    std::set<int> targets;
    for (int i = 0; i < 40; ++i) {
        play->Tap("Canvas/MoreGames");
        ParentalGate* gate = ParentalGate::Showing();
        ASSERT_NE(gate, nullptr);
        // A set drops repeats, so three different numbers give size 3, while 3, 3, 8 would give
        // only 2.
        std::set<int> shown(gate->Choices().begin(), gate->Choices().end());
        EXPECT_EQ(shown.size(), 3u);
        EXPECT_TRUE(shown.count(gate->Target()));
        for (int n : shown)
            EXPECT_TRUE(n >= 1 && n <= 9) << n;
        for (int b = 0; b < 3; ++b) // the buttons say what the gate holds
            EXPECT_EQ(play->Object(kGateAnswers + std::to_string(b) + "/Label")->Get<engine::Text>()->GetText(),
                      std::to_string(gate->Choices()[size_t(b)]));
        targets.insert(gate->Target());
        // Closes the gate without an answer, so the next tap on the link has to ask anew.
        play->Key("escape");
    }
    // The numbers run from 1 to 9, so forty questions should name far more than four of them; the
    // low bound keeps chance from failing the test.
    EXPECT_GT(targets.size(), 4u); // not the same question every time
}

TEST_F(ShellFixture, CakeListClosesByItsButtonEscapeAndBack) {
    play->Load("MainMenu");
    play->Advance(3.5);
    engine::GameObject* panel = play->Object("Canvas/SelectionPanel");
    play->Tap("Canvas/Play");
    ASSERT_TRUE(panel->ActiveSelf());
    // A list that has just opened does not take taps yet, so the close button is tapped a moment
    // later.
    play->Advance(0.4);
    play->Tap("Canvas/SelectionPanel/Close");
    EXPECT_FALSE(panel->ActiveSelf());
    play->Advance(0.4);
    play->Tap("Canvas/Play");
    ASSERT_TRUE(panel->ActiveSelf());
    play->Key("escape"); // the phone's back key arrives as escape
    EXPECT_FALSE(panel->ActiveSelf());
    // With the list closed, one more escape must neither leave the scene nor open anything.
    play->Key("escape"); // nothing more to close: the menu stays
    EXPECT_EQ(engine->scenes.Active().name, "MainMenu");
}

TEST_F(ShellFixture, LockPopupShowsTheCakeToBakeFirstAndATapDismissesIt) {
    // Entries 0 to 2 are open, so 5 and 6 still show their locks, and the cake to bake first is
    // entry 2.
    prefs().SetInt(PrefKeys::CurrentCake, 2);
    play->Load("MainMenu");
    play->Advance(3.5);
    play->Tap("Canvas/Play");
    play->Advance(0.4);
    engine::GameObject* popup = play->Object("Canvas/Popup");
    play->Tap("Canvas/SelectionPanel/Content/5/Lock");
    ASSERT_TRUE(popup->ActiveSelf());
    // Compares pictures by sprite name, so the popup is held against the list itself and no file
    // name is written into the test.
    auto sprite = [&](const std::string& path) { return play->Object(path)->Get<engine::Image>()->sprite.name; };
    EXPECT_EQ(sprite("Canvas/Popup/Row/Cake"), sprite("Canvas/SelectionPanel/Content/2/Picture"));
    play->Advance(1.0);
    play->Tap("Canvas/Popup");
    EXPECT_FALSE(popup->ActiveSelf()); // early, before its 3 s
    // and Escape hides it before it closes the list
    play->Tap("Canvas/SelectionPanel/Content/6/Lock");
    ASSERT_TRUE(popup->ActiveSelf());
    // One escape closes one layer: the popup goes and the list below it stays open.
    play->Key("escape");
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_TRUE(play->Object("Canvas/SelectionPanel")->ActiveSelf());
}

TEST_F(ShellFixture, RateUsEncodesAnOddBundleIdentifier) {
    // Unencoded, the '&' would end the value after "com.x" and the rest would become a second id
    // parameter. It has to become %26, and the '=' %3D.
    engine->app.bundleId = "com.x&id=evil";
    Boot();
    EXPECT_EQ(MainMenuScript::RateUsAddress(),
              std::string(FROSTING_STORE_BASE) + "/store/apps/details?id=com.x%26id%3Devil");
}

class MusicFixture : public ShellFixture {
protected:
    GameMusicPlayer* Player() { return GameMusicPlayer::Instance(); }
    // Null when there is no player, so a test can assert on it before using the source.
    engine::SoundSource* Music() { return Player() ? Player()->gameObject().Get<engine::SoundSource>() : nullptr; }
    // The frame after Load lets the new scene start, and with it the player's choice of clip and
    // its reading of the switches.
    void Open(const std::string& scene) {
        engine->scenes.Load(scene);
        play->Frames(1);
    }
};

TEST_F(MusicFixture, EachSceneHasItsOwnClipAndTheSwitchesApplyOnTheNextLoad) {
    Boot();
    ASSERT_NE(Music(), nullptr);
    EXPECT_EQ(Music()->clip.name, "music/splash");
    EXPECT_TRUE(Music()->IsPlaying());
    // This flag is what separates the two switches: SoundB pauses the listener for all other
    // sounds, while the music plays on and follows MusicB alone.
    EXPECT_TRUE(Music()->ignoreListenerPause);
    EXPECT_FALSE(engine->audio.listenerPaused);
    Open("MainMenu");
    EXPECT_EQ(Music()->clip.name, "music/menu");
    EXPECT_TRUE(Music()->IsPlaying());

    // 1 switches the sounds off and 0 switches them on; the value 2 tried further down changes
    // nothing.
    prefs().SetInt(PrefKeys::SoundB, 1);
    EXPECT_FALSE(engine->audio.listenerPaused) << "switches wait for a scene load";
    Open("Loading");
    EXPECT_TRUE(engine->audio.listenerPaused);
    EXPECT_TRUE(Music()->IsPlaying()) << "the music ignores the pause";
    prefs().SetInt(PrefKeys::SoundB, 2);
    Open("MainMenu");
    // The listener was paused before this load, so staying paused shows that 2 is not treated as
    // "on".
    EXPECT_TRUE(engine->audio.listenerPaused) << "other values leave the pause as it was";
    prefs().SetInt(PrefKeys::SoundB, 0);
    Open("Loading");
    EXPECT_FALSE(engine->audio.listenerPaused);

    // Unlike the sound switch, this one stops the music source itself.
    prefs().SetInt(PrefKeys::MusicB, 1);
    Open("CakeGamePlay");
    EXPECT_FALSE(Music()->IsPlaying());
    EXPECT_TRUE(play->Logged("ss"));
    prefs().SetInt(PrefKeys::MusicB, 0);
    Open("DollCakeGamePlay");
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(Music()->clip.name, "music/dollcake");
}

TEST_F(MusicFixture, ASecondPlayerRemovesItselfAndTheFirstOneLivesOn) {
    Boot();
    GameMusicPlayer* first = Player();
    ASSERT_NE(first, nullptr);
    engine::GameObject* other = engine->world.Create("AnotherMusicPlayer");
    other->Add<engine::SoundSource>();
    other->Add<GameMusicPlayer>();
    // The second player removes itself within this frame, together with its object, which can no
    // longer be found below.
    play->Frames(1);
    EXPECT_EQ(Player(), first);
    EXPECT_EQ(engine->world.FindActive("AnotherMusicPlayer"), nullptr);
    Open("MainMenu");
    // The same pointer after a scene load: the player is carried over rather than created again.
    EXPECT_EQ(Player(), first);
    EXPECT_EQ(engine->world.FindActive("GamePlayMusicPlayer"), &first->gameObject());
}

// a child who presses nothing for 3 s is shown what to tap: Play, and with the list open the cake to bake now;
// the finger goes after a while and comes back as long as the child waits, and a press puts it away
TEST_F(ShellFixture, AWaitingChildIsShownPlayThenTheNewestCake) {
    prefs().SetInt(PrefKeys::CurrentCake, 2);
    play->Load("MainMenu");
    engine::GameObject* finger = play->Object("Canvas/Hint");
    ASSERT_NE(finger, nullptr);
    // True when the finger is visible, less than 1.2 units to the side of the target and between 0
    // and 4 units above it. The range leaves room for the finger's own movement.
    auto over = [&](const std::string& path) {
        engine::GameObject* target = play->Object(path);
        engine::Vec3 at = target->Position(), f = finger->Position();
        return finger->ActiveInHierarchy() && std::abs(f.x - at.x) < 1.2f && f.y > at.y && f.y - at.y < 4;
    };
    play->Advance(3.5);
    EXPECT_FALSE(finger->ActiveInHierarchy()) << "Play popped up at 1 s: not yet 3 s of waiting";
    // 4.5 seconds after the load, so Play has been there for 3.5 and the wait of 3 is over.
    play->Advance(1.0);
    EXPECT_TRUE(over("Canvas/Play"));
    // At 7 seconds the finger has had its turn and is away again; the next step, to 10.2, covers
    // another full wait.
    play->Advance(2.5);
    EXPECT_FALSE(finger->ActiveInHierarchy());
    play->Advance(3.2);
    EXPECT_TRUE(over("Canvas/Play")) << "again while the child still waits";

    play->Tap("Canvas/Play");
    EXPECT_FALSE(finger->ActiveInHierarchy());
    // The tap began a new wait, and with the list open the target changes from Play to entry 2,
    // the value stored in CurrentCake.
    play->Advance(3.2);
    EXPECT_TRUE(over("Canvas/SelectionPanel/Content/2")) << "the newest cake";
    play->Tap(engine::Vec2{0, -11}); // a press anywhere: the child is at it
    EXPECT_FALSE(finger->ActiveInHierarchy());
}
