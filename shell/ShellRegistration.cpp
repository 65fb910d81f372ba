// Scene-file names of the shell's components.
#include "engine/scene/ComponentRegistry.h"
#include "shell/Loading.h"
#include "shell/SplashScript.h"

namespace {

// Shared by the two intro components. The member pointers are resolved against T, so both classes
// must keep all eight members under these exact names, or the build fails.
template <class T> void IntroFields(engine::TypeBuilder<T>& r) {
    r.Field("Doll", &T::Doll)
        .Field("Cake", &T::Cake)
        .Field("Back", &T::Back)
        .Field("dollRef", &T::dollRef)
        .Field("cakeRef", &T::cakeRef)
        .Field("backRef", &T::backRef)
        .Field("loadingAnim", &T::loadingAnim)
        .Field("fill", &T::fill);
}

// T is deduced from the builder passed in, so the same helper yields SplashScript pointers here
// and Loading pointers below.
engine::Registration<SplashScript> splash([](auto& r) {
    IntroFields(r);
    r.Op("comp", &SplashScript::comp);
});

engine::Registration<Loading> loading([](auto& r) {
    IntroFields(r);
    r.Op("comp", &Loading::comp);
});

} // namespace

#include "shell/GameMusicPlayer.h"
#include "shell/MainMenuScript.h"
#include "shell/ParentalGate.h"

namespace {

// The strings are the names scene files use. A C++ member can be renamed if its string stays; a
// changed string no longer matches scenes already saved with the old one.
engine::Registration<MainMenuScript> mainMenu([](auto& r) {
    r.Field("Title", &MainMenuScript::Title)
        .Field("TitleRef", &MainMenuScript::TitleRef)
        .Field("SelectionPanel", &MainMenuScript::SelectionPanel)
        .Field("content", &MainMenuScript::content)
        .Field("play", &MainMenuScript::play)
        .Field("ppRef", &MainMenuScript::ppRef)
        .Field("mgRef", &MainMenuScript::mgRef)
        .Field("rateusRef", &MainMenuScript::rateusRef)
        .Field("pp", &MainMenuScript::pp)
        .Field("mg", &MainMenuScript::mg)
        .Field("rateus", &MainMenuScript::rateus)
        .Field("popup", &MainMenuScript::popup);
    // Operations are what buttons in a scene can bind to. MoveToLoading takes a level number, so
    // its binding has to supply an integer; the others take nothing.
    r.Op("Play", &MainMenuScript::Play)
        .Op("MoveToLoading", &MainMenuScript::MoveToLoading)
        .Op("popupWarning", &MainMenuScript::popupWarning)
        .Op("PrivacyPolicy", &MainMenuScript::PrivacyPolicy)
        .Op("MoreGames", &MainMenuScript::MoreGames)
        .Op("RateUS", &MainMenuScript::RateUS)
        .Op("ClosePanel", &MainMenuScript::ClosePanel)
        .Op("HidePopup", &MainMenuScript::HidePopup);
});

engine::Registration<ParentalGate> parentalGate([](auto& r) {
    r.Field("question", &ParentalGate::question).Field("answers", &ParentalGate::answers);
    r.Op("Answer", &ParentalGate::Answer).Op("Close", &ParentalGate::Close);
});

engine::Registration<GameMusicPlayer> music([](auto& r) { r.Field("audios", &GameMusicPlayer::audios); });
// Registers the type with no fields or operations, so a scene can name the component but has
// nothing to set on it.
engine::Registration<DontDestroy> dontDestroy([](auto&) {});

} // namespace

#include "shell/PlaceholderScreen.h"

namespace {
engine::Registration<PlaceholderScreen> placeholder([](auto& r) {
    r.Op("Home", &PlaceholderScreen::Home).Op("ToDollCake", &PlaceholderScreen::ToDollCake);
    r.Op("NextCake", &PlaceholderScreen::NextCake);
});
} // namespace
