/*
 * Connects the buttons of an ad test screen to the ad manager. Most buttons read a placement
 * number from the input field, pass it to the manager and write the call to the status label and
 * the log; text that is not a number stops the call. The mechanism dropdown works both ways: a
 * choice is written to the manager, and while the list is closed the dropdown is set back to what
 * the manager holds.
 */
#include "ads/demo/Demo.h"

#include <charconv>
#include <limits>

#include "ads/OrvaneAds.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

namespace {
// Positions in the dropdown's option list; the scene must list the options in this order.
constexpr int kPriorityEntry = 0;
constexpr int kRoundRobinEntry = 1;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

OrvaneAds& Manager() {
    return OrvaneAds::Instance();
}
} // namespace

// Takes the whole text or nothing: " +7 " gives 7, while "7a" and an empty field give no value. In
// "+-1" the plus is kept, so from_chars refuses it.
std::optional<int32_t> Demo::ParsePlacement(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    // from_chars takes a leading minus but no plus; "+1" is a fair way to write 1
    if (text.front() == '+' && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    // Parsed wider than the result, so 2147483648 is read and then refused by the range check
    // below. Numbers too long even for 64 bits come back as an error.
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

// The log gets the line even when there is no status label.
void Demo::Say(const std::string& line) {
    engine::Log::Info(line); // the mechanism's name and the reward line go to the log word for word
    if (engine::Text* t = statusText.Get())
        t->text = line;
}

// A missing input field counts as empty text. The refusal is reported here, so callers just do
// nothing when no value comes back.
std::optional<int32_t> Demo::Placement() {
    const std::string text = sceneIndexInput ? sceneIndexInput->text : std::string();
    std::optional<int32_t> index = ParsePlacement(text);
    if (!index)
        Say("\"" + text + "\" is not a placement number: nothing was asked");
    return index;
}

void Demo::Start() {
    ShowRealMechanism();
    if (engine::Dropdown* d = adShowMechanismDropdown.Get()) {
        // The listener holds a handle instead of a bare this, so a call that arrives after the
        // component is gone finds null and does nothing.
        engine::Handle<Demo> self = this;
        dropdownListener_ = d->onValueChanged.AddListener([self](const engine::BindValue& v) {
            if (Demo* demo = self.Get(); demo && std::holds_alternative<int>(v))
                demo->MechanismChosen(std::get<int>(v));
        });
    }
}

// Takes the listener off a dropdown that may outlive this component; a zero id means none was
// added.
void Demo::OnDestroy() {
    if (engine::Dropdown* d = adShowMechanismDropdown.Get(); d && dropdownListener_)
        d->onValueChanged.RemoveListener(dropdownListener_);
}

void Demo::Update() {
    engine::Dropdown* d = adShowMechanismDropdown.Get();
    if (engine::GameObject* list = mechanismList.Get(); list && d && list->ActiveSelf() != d->IsExpanded())
        list->SetActive(d->IsExpanded());
    // Follows changes made to the manager elsewhere, but not while the list is open, so a choice
    // being made is not overwritten.
    if (d && !d->IsExpanded())
        ShowRealMechanism();
}

void Demo::ShowRealMechanism() {
    engine::Dropdown* d = adShowMechanismDropdown.Get();
    if (!d)
        return;
    const int entry = Manager().adShowMechanism == AdShowMechanism::RoundRobin ? kRoundRobinEntry : kPriorityEntry;
    // Set without notifying, because the listener would treat it as a user's choice, write it back
    // to the manager and print the mechanism's name.
    if (d->Value() != entry)
        d->SetValueWithoutNotify(entry);
}

// An entry other than the round-robin one counts as priority, matching how ShowRealMechanism picks
// the entry.
void Demo::MechanismChosen(int entry) {
    const AdShowMechanism mechanism =
        entry == kRoundRobinEntry ? AdShowMechanism::RoundRobin : AdShowMechanism::Priority;
    Manager().adShowMechanism = mechanism;
    Say(MemberName(mechanism));
}

// The pattern of the placement buttons: no valid number, no call. The status line tells what was
// asked for, not whether an ad appeared.
void Demo::ShowBanner() {
    if (auto i = Placement()) {
        Manager().ShowBanner(*i);
        Say("ShowBanner(" + std::to_string(*i) + ")");
    }
}

void Demo::HideBanner() {
    if (auto i = Placement()) {
        Manager().HideBanner(*i);
        Say("HideBanner(" + std::to_string(*i) + ")");
    }
}

void Demo::DestroyBanner() {
    if (auto i = Placement()) {
        Manager().DestroyBanner(*i);
        Say("DestroyBanner(" + std::to_string(*i) + ")");
    }
}

void Demo::LoadInterstitial() {
    Manager().LoadInterstitial();
    Say("LoadInterstitial()");
}

void Demo::ShowInterstitial() {
    if (auto i = Placement()) {
        Manager().ShowInterstitial(*i);
        Say("ShowInterstitial(" + std::to_string(*i) + ")");
    }
}

void Demo::LoadRewarded() {
    Manager().LoadRewardedVideo();
    Say("LoadRewardedVideo()");
}

void Demo::ShowRewarded() {
    if (auto i = Placement()) {
        engine::Handle<Demo> self = this;
        // The reward may arrive after this screen is gone. The handle is then empty and the line
        // goes to the log alone, without label or sound.
        Manager().ShowRewardedVideo(*i, [self] {
            if (Demo* demo = self.Get()) {
                demo->Say(kRewardLine);
                if (engine::SoundSource* s = demo->rewardSound.Get())
                    s->Play();
            } else
                engine::Log::Info(kRewardLine);
        });
        Say("ShowRewardedVideo(" + std::to_string(*i) + ", reward line)");
    }
}

void Demo::ShowAppOpen() {
    Manager().ShowAppOpenAd();
    Say("ShowAppOpenAd()");
}

void Demo::SkipNextAppOpen() {
    Manager().SkipNextAppOpenAdShowCall();
    Say("SkipNextAppOpenAdShowCall()");
}

void Demo::ShowMREC() {
    if (auto i = Placement()) {
        Manager().ShowMREC(*i);
        Say("ShowMREC(" + std::to_string(*i) + ")");
    }
}

void Demo::HideMREC() {
    if (auto i = Placement()) {
        Manager().HideMREC(*i);
        Say("HideMREC(" + std::to_string(*i) + ")");
    }
}

void Demo::DestroyMREC() {
    if (auto i = Placement()) {
        Manager().DestroyMREC(*i);
        Say("DestroyMREC(" + std::to_string(*i) + ")");
    }
}

void Demo::CheckLoaded() {
    if (auto i = Placement()) {
        OrvaneAds& ads = Manager();
        const bool inter = ads.IsInterstitialLoaded(*i);
        const bool rewarded = ads.IsRewardedVideoLoaded(*i);
        Say("placement " + std::to_string(*i) + ": interstitial " + (inter ? "ready" : "not ready") + ", rewarded " +
            (rewarded ? "ready" : "not ready"));
    }
}

// Flips the manager's own flag, so the message reads the new value back from there.
void Demo::ToggleStopAds() {
    OrvaneAds& ads = Manager();
    ads.stopShowingAds = !ads.stopShowingAds;
    Say(ads.stopShowingAds ? "ads stopped (rewarded videos still show)" : "ads served again");
}

void Demo::NextPlacement() {
    if (engine::InputField* field = sceneIndexInput.Get()) {
        // Unreadable text counts as -1, so the first press gives 0. At the largest int32 the
        // number stays put instead of overflowing.
        const int32_t now = ParsePlacement(field->text).value_or(-1);
        field->SetText(std::to_string(now < std::numeric_limits<int32_t>::max() ? now + 1 : now));
    }
}

void Demo::PreviousPlacement() {
    if (engine::InputField* field = sceneIndexInput.Get()) {
        // Unreadable text counts as 1, so this gives 0 as well. The result does not go below 0: -5
        // also becomes 0.
        const int32_t now = ParsePlacement(field->text).value_or(1);
        field->SetText(std::to_string(now > 0 ? now - 1 : 0));
    }
}

// Reads the placement field as a scene name, exactly as typed and without trimming blanks. A
// negative build index means the name is unknown, and nothing is loaded.
void Demo::LoadScene() {
    const std::string name = sceneIndexInput ? sceneIndexInput->text : std::string();
    if (engine::Engine::Get().scenes.BuildIndexOf(name) < 0) {
        Say("no scene \"" + name + "\" in the build list");
        return;
    }
    // Said before the load, since loading may replace the scene that holds the label.
    Say("LoadScene(\"" + name + "\")");
    engine::Engine::Get().scenes.Load(name);
}

// Only presses the dropdown; the next Update shows or hides the list to match.
void Demo::ToggleMechanisms() {
    if (engine::Dropdown* d = adShowMechanismDropdown.Get())
        d->Press();
}

namespace {
engine::Registration<Demo> demo([](auto& r) {
    r.Field("sceneIndexInput", &Demo::sceneIndexInput)
        .Field("adShowMechanismDropdown", &Demo::adShowMechanismDropdown)
        .Field("mechanismList", &Demo::mechanismList)
        .Field("statusText", &Demo::statusText)
        .Field("rewardSound", &Demo::rewardSound);
    // The names follow this class's methods, not the manager's: "LoadRewarded" ends up in
    // LoadRewardedVideo.
    r.Op("ShowBanner", &Demo::ShowBanner)
        .Op("HideBanner", &Demo::HideBanner)
        .Op("DestroyBanner", &Demo::DestroyBanner)
        .Op("LoadInterstitial", &Demo::LoadInterstitial)
        .Op("ShowInterstitial", &Demo::ShowInterstitial)
        .Op("LoadRewarded", &Demo::LoadRewarded)
        .Op("ShowRewarded", &Demo::ShowRewarded)
        .Op("ShowAppOpen", &Demo::ShowAppOpen)
        .Op("SkipNextAppOpen", &Demo::SkipNextAppOpen)
        .Op("ShowMREC", &Demo::ShowMREC)
        .Op("HideMREC", &Demo::HideMREC)
        .Op("DestroyMREC", &Demo::DestroyMREC)
        .Op("CheckLoaded", &Demo::CheckLoaded)
        .Op("ToggleStopAds", &Demo::ToggleStopAds)
        .Op("NextPlacement", &Demo::NextPlacement)
        .Op("PreviousPlacement", &Demo::PreviousPlacement)
        .Op("LoadScene", &Demo::LoadScene)
        .Op("ToggleMechanisms", &Demo::ToggleMechanisms);
});
} // namespace

} // namespace OrvaneStudio
