#include "engine/audio/SoundSource.h"
#include "engine/ui/Button.h"
#include "shell/GameMusicPlayer.h"
#include "shell/MainMenuScript.h"
#include "shell/PrefKeys.h"
#include "tests/shell/ShellFixture.h"

namespace {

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
    int stored;
    int storedAfter;
    int unlockedUpTo; // -1: none
};

class MenuUnlocks : public ShellFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MenuUnlocks, CakeListUnlocksEntriesUpToCurrentCake) {
    const UnlockCase c = GetParam();
    if (c.stored != 0)
        prefs().SetInt(PrefKeys::CurrentCake, c.stored);
    engine->time.timeScale = 0; // the menu restores normal speed itself
    play->Load("MainMenu");
    play->Advance(0.1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCake), c.storedAfter);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(EntryUnlocked(*play, i), i <= c.unlockedUpTo) << "entry " << i;
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    play->Advance(3.0);
    EXPECT_NEAR(play->Object("Canvas/Play")->LocalScale().x, 1.0f, 1e-4f) << "the intro ran to its end";
    EXPECT_NEAR(play->PositionOf("Title").y, play->PositionOf("TitleRef").y, 1e-4f);
}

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
    engine->time.timeScale = 0.25f; // the popup keeps real time
    play->Advance(1.9);
    EXPECT_TRUE(popup->ActiveSelf());
    play->Advance(0.2);
    EXPECT_FALSE(popup->ActiveSelf()) << "hidden 3 s after the first call";
    play->Advance(1.2);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(ShellFixture, ChoosingACakeSetsTheLevelAndOpensTheKitchenDirectly) {
    prefs().SetInt(PrefKeys::CurrentCake, 7);
    auto& gm = GameManager1::Instance();
    gm.sceneSave = "Home";
    gm.creamOrcake = "cream";
    play->Load("MainMenu");
    play->Advance(3.5);
    play->Tap("Canvas/Play");
    play->Frames(2);
    ASSERT_TRUE(play->Object("Canvas/SelectionPanel")->ActiveInHierarchy());
    play->Tap("Canvas/SelectionPanel/Content/5/Button");
    play->Frames(2);
    EXPECT_EQ(gm.level, 5);
    EXPECT_EQ(engine->scenes.Active().name, "CakeGamePlay");
    EXPECT_FALSE(play->Logged("Loaded scene Loading"));
    EXPECT_EQ(gm.sceneSave, "Home");
    EXPECT_EQ(gm.creamOrcake, "cream");
}

TEST_F(ShellFixture, LinksHandTheirAddressesToTheSystem) {
    engine->app.bundleId = "com.orvanestudio.frosting.test";
    play->Load("MainMenu");
    play->Advance(3.5);
    play->Tap("Canvas/RateUs");
    play->Tap("Canvas/MoreGames");
    play->Tap("Canvas/PrivacyPolicy");
    play->Frames(2);
    ASSERT_EQ(engine->app.openedURLs.size(), 3u);
    EXPECT_EQ(engine->app.openedURLs[0],
              std::string(FROSTING_STORE_BASE) + "/store/apps/details?id=com.orvanestudio.frosting.test");
    EXPECT_EQ(engine->app.openedURLs[1].rfind(std::string(FROSTING_STORE_BASE) + "/store/apps/developer?id=", 0), 0u);
    EXPECT_EQ(engine->app.openedURLs[2], FROSTING_PRIVACY_URL);
}

TEST_F(ShellFixture, RateUsEncodesAnOddBundleIdentifier) {
    engine->app.bundleId = "com.x&id=evil";
    Boot();
    EXPECT_EQ(MainMenuScript::RateUsAddress(),
              std::string(FROSTING_STORE_BASE) + "/store/apps/details?id=com.x%26id%3Devil");
}

class MusicFixture : public ShellFixture {
protected:
    GameMusicPlayer* Player() { return GameMusicPlayer::Instance(); }
    engine::SoundSource* Music() { return Player() ? Player()->gameObject().Get<engine::SoundSource>() : nullptr; }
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
    EXPECT_TRUE(Music()->ignoreListenerPause);
    EXPECT_FALSE(engine->audio.listenerPaused);
    Open("MainMenu");
    EXPECT_EQ(Music()->clip.name, "music/menu");
    EXPECT_TRUE(Music()->IsPlaying());

    prefs().SetInt(PrefKeys::SoundB, 1);
    EXPECT_FALSE(engine->audio.listenerPaused) << "switches wait for a scene load";
    Open("Loading");
    EXPECT_TRUE(engine->audio.listenerPaused);
    EXPECT_TRUE(Music()->IsPlaying()) << "the music ignores the pause";
    prefs().SetInt(PrefKeys::SoundB, 2);
    Open("MainMenu");
    EXPECT_TRUE(engine->audio.listenerPaused) << "other values leave the pause as it was";
    prefs().SetInt(PrefKeys::SoundB, 0);
    Open("Loading");
    EXPECT_FALSE(engine->audio.listenerPaused);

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
    play->Frames(1);
    EXPECT_EQ(Player(), first);
    EXPECT_EQ(engine->world.FindActive("AnotherMusicPlayer"), nullptr);
    Open("MainMenu");
    EXPECT_EQ(Player(), first);
    EXPECT_EQ(engine->world.FindActive("GamePlayMusicPlayer"), &first->gameObject());
}
