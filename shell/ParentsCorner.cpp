/*
 * Runs the grown-ups' screen and the sound switches. Open passes through the gate and builds the
 * prefab; from there AskStartAgain, ConfirmStartAgain and StartAgain form a chain in which the
 * active confirmation object is itself the record of how far the grown-up has got. StartAgain
 * erases the saved progress, resets the in-memory state and reloads the menu. The switches keep no
 * state of their own: they read and write the saved preferences, and their pictures are worked out
 * again from the key on each update.
 */
#include "shell/ParentsCorner.h"

#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameManager1.h"
#include "shell/GameMusicPlayer.h"
#include "shell/MainMenuScript.h"
#include "shell/ParentalGate.h"
#include "shell/PrefKeys.h"
#include "shell/SceneNames.h"

using namespace engine;

namespace {

constexpr const char* kOpenSound = "pop";
constexpr const char* kTapSound = "tap";
constexpr const char* kClearSound = "whoosh";

// a key of the child's progress: cakes, their layers, creams, the unlocked entries, the first tasting
bool IsProgressKey(std::string_view key) {
    // Accepts the prefix followed by at least one character, all of them digits or underscores.
    // "BakeCake0_2_5" passes, while "BakeCakeTotal" fails at the "T" and therefore has to be named
    // in the list below. Keys such as "MusicB" or "Button-3" match nothing and survive a clearing.
    auto numbered = [&](std::string_view prefix) {
        if (key.substr(0, prefix.size()) != prefix || key.size() == prefix.size())
            return false;
        for (char c : key.substr(prefix.size()))
            if (!(c >= '0' && c <= '9') && c != '_')
                return false;
        return true;
    };
    return key == PrefKeys::CurrentCake || key == PrefKeys::BakeCakeTotal || key == PrefKeys::CreamCount ||
           key == PrefKeys::FirstTime || numbered("BakeCake") || numbered("CreamColor");
}

} // namespace

// [The corner] -------------------------------------------------------------------------------------------------

ParentsCorner* ParentsCorner::Showing() {
    GameObject* o = Engine::Get().world.FindActive(kPrefab);
    return o ? o->Get<ParentsCorner>() : nullptr;
}

void ParentsCorner::Open() {
    if (Showing())
        return;
    ParentalGate::Then([] {
        Engine& e = Engine::Get();
        // Checked a second time because this runs only when the gate is answered, which may be
        // long after the check above.
        if (Showing())
            return;
        GameObject* canvas = e.world.FindActive("Canvas");
        if (!SceneLoader::Instantiate(e.world, kPrefab, canvas)) {
            Log::Error("the parents' corner could not be built");
            return;
        }
        e.audio.PlayOneShot(kOpenSound);
        Log::Info("parents' corner opened");
    });
}

void ParentsCorner::Start() {
    if (auto* t = version ? version->Get<Text>() : nullptr)
        t->SetText("Version " + Engine::Get().app.VersionText());
    ShowOnly(nullptr);
}

// Shows the given confirmation and hides the other, so the two are never up together. With null
// neither matches and both are hidden, which is how Start and CancelStartAgain use it.
void ParentsCorner::ShowOnly(GameObject* confirmation) {
    if (firstConfirmation)
        firstConfirmation->SetActive(firstConfirmation.Get() == confirmation);
    if (secondConfirmation)
        secondConfirmation->SetActive(secondConfirmation.Get() == confirmation);
}

void ParentsCorner::Close() {
    Engine::Get().audio.PlayOneShot(kTapSound);
    Engine::Get().world.Destroy(&gameObject());
}

void ParentsCorner::AskStartAgain() {
    Engine::Get().audio.PlayOneShot(kTapSound);
    ShowOnly(firstConfirmation.Get());
}

void ParentsCorner::ConfirmStartAgain() {
    Engine::Get().audio.PlayOneShot(kTapSound);
    ShowOnly(secondConfirmation.Get());
}

void ParentsCorner::CancelStartAgain() {
    Engine::Get().audio.PlayOneShot(kTapSound);
    ShowOnly(nullptr);
}

void ParentsCorner::StartAgain() {
    // only from the second confirmation: a tap that reaches this any other way clears nothing
    if (!secondConfirmation || !secondConfirmation->ActiveSelf())
        return;
    Engine& e = Engine::Get();
    e.audio.PlayOneShot(kClearSound);
    // Progress must be gone before the menu loads, or the menu would read the old unlocked
    // entries.
    ClearProgress();
    e.world.Destroy(&gameObject());
    // the menu locks its entries again as it opens
    e.scenes.Load(SceneNames::MainMenu);
}

void ParentsCorner::ClearProgress() {
    Preferences& prefs = *Engine::Get().prefs;
    // The keys are copied out first and deleted afterwards, since deleting inside the loop would
    // change the container being walked.
    std::vector<std::string> gone;
    for (const auto& [key, value] : prefs.Values())
        if (IsProgressKey(key))
            gone.push_back(key);
    for (const auto& key : gone)
        prefs.DeleteKey(key);
    // Deleting the keys leaves the manager's in-memory state alone, so it is reset separately.
    GameManager1::Instance().ResetForNewRun();
    Log::Info("parents' corner: the child's progress was cleared (" + std::to_string(gone.size()) + " keys)");
}

void ParentsCorner::PrivacyPolicy() {
    Engine::Get().audio.PlayOneShot(kTapSound);
    ParentalGate::OpenAddress(MainMenuScript::PrivacyPolicyAddress());
}

void ParentsCorner::StudioPage() {
    Engine::Get().audio.PlayOneShot(kTapSound);
    ParentalGate::OpenAddress(MainMenuScript::MoreGamesAddress());
}

void ParentsCorner::Update() {
    // an open gate takes the key itself; otherwise the key closes what is on top
    if (!Engine::Get().input.KeyPressed("escape") || ParentalGate::Showing())
        return;
    // With a confirmation up the key only takes that away and the corner stays; a second press
    // closes the corner.
    if ((firstConfirmation && firstConfirmation->ActiveSelf()) ||
        (secondConfirmation && secondConfirmation->ActiveSelf()))
        CancelStartAgain();
    else
        Close();
}

// [The switches] -----------------------------------------------------------------------------------------------

bool SoundSwitch::On() const {
    // A key never written reads 0, so a fresh install starts with the switch on.
    return Engine::Get().prefs->GetInt(key) != 1;
}

void SoundSwitch::Flip() {
    Engine& e = Engine::Get();
    // Scenes set the key as plain text; refusing other names keeps a mistyped one from writing a
    // stray preference.
    if (key != PrefKeys::MusicB && key != PrefKeys::SoundB)
        return;
    // On() is read before the write: a switch that is on stores 1, which means off, and one that
    // is off stores 0. Any On() after this line already gives the new state.
    e.prefs->SetInt(key, On() ? 1 : 0);
    // The music player applies both switches when there is one. Without it only "SoundB" has
    // something to change at once, the listener's pause; a music change is just saved.
    if (GameMusicPlayer* player = GameMusicPlayer::Instance())
        player->ApplySwitches();
    else if (key == PrefKeys::SoundB)
        e.audio.listenerPaused = !On();
    e.audio.PlayOneShot(kTapSound); // heard only when sound is on: the switch answers in its own way
    // Brings the picture up to date now instead of at the next frame's update.
    Update();
}

void SoundSwitch::Update() {
    auto* image = gameObject().Get<Image>();
    if (!image)
        return;
    const SpriteRef& want = On() ? onSprite : offSprite;
    // Assigns only on a difference, as this runs every frame and the picture seldom changes.
    if (!(image->sprite == want))
        image->sprite = want;
}

// Their scene-file names: fields and operations scenes may set and bind.
namespace {

engine::Registration<ParentsCorner> parentsCornerRegistration([](auto& r) {
    r.Field("firstConfirmation", &ParentsCorner::firstConfirmation)
        .Field("secondConfirmation", &ParentsCorner::secondConfirmation)
        .Field("version", &ParentsCorner::version);
    r.Op("Close", &ParentsCorner::Close)
        .Op("AskStartAgain", &ParentsCorner::AskStartAgain)
        .Op("ConfirmStartAgain", &ParentsCorner::ConfirmStartAgain)
        .Op("StartAgain", &ParentsCorner::StartAgain)
        .Op("CancelStartAgain", &ParentsCorner::CancelStartAgain)
        .Op("PrivacyPolicy", &ParentsCorner::PrivacyPolicy)
        .Op("StudioPage", &ParentsCorner::StudioPage);
});

engine::Registration<SoundSwitch> soundSwitchRegistration([](auto& r) {
    r.Field("key", &SoundSwitch::key)
        .Field("onSprite", &SoundSwitch::onSprite)
        .Field("offSprite", &SoundSwitch::offSprite);
    r.Op("Flip", &SoundSwitch::Flip);
});

engine::Registration<ParentsCornerButton> parentsCornerButtonRegistration([](auto& r) {
    r.Op("Open", &ParentsCornerButton::Open);
});

} // namespace
