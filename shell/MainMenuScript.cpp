#include "shell/MainMenuScript.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/HttpClient.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "shell/GameManager1.h"
#include "shell/ParentalGate.h"
#include "shell/ParentsCorner.h"
#include "shell/PrefKeys.h"
#include "shell/SceneNames.h"

using namespace engine;

namespace {

// the popup's picture of the cake to bake first
constexpr const char* kPopupPicture = "Row/Cake";
// a child who has pressed nothing for this long is shown what to tap, for a while, again and again
constexpr double kHintAfter = 3.0;
constexpr double kHintShows = 2.5;
constexpr float kHintBob = 0.18f;     // the finger taps this far
constexpr float kHintTapTime = 0.45f; // a tap every this many seconds

Vec3 PositionOf(const Handle<GameObject>& h) {
    return h ? h->Position() : Vec3{};
}

} // namespace

void MainMenuScript::OnEnable() {
    if (started_)
        return;
    started_ = true;
    StartRoutine(Intro());
}

Routine MainMenuScript::Intro() {
    Engine& e = Engine::Get();
    e.time.timeScale = 1;
    Preferences& prefs = *e.prefs;
    if (prefs.GetInt(PrefKeys::CurrentCake) > 7)
        prefs.SetInt(PrefKeys::CurrentCake, 7);
    int unlocked = prefs.GetInt(PrefKeys::CurrentCake);
    for (int i = 0; i <= unlocked; ++i) {
        GameObject* entry = content ? content->Child(i) : nullptr;
        if (!entry)
            break;
        if (GameObject* lock = entry->Child(2))
            lock->SetActive(false);
        if (GameObject* holder = entry->Child(1))
            if (auto* button = holder->Get<Button>()) {
                button->SetEnabled(true);
                button->interactable = true;
            }
    }
    co_await Wait(0.5);

    // Play comes first, with the title: a child taps it as soon as it can be seen
    Tweens::Scale(play.Get(), 1.0f, 0.5f).Ease(Ease::OutBack);
    Tweens::Move(Title.Get(), PositionOf(TitleRef), 0.5f);
    co_await Wait(0.5);
    Tweens::Move(pp.Get(), PositionOf(ppRef), 0.5f);
    co_await Wait(0.5);
    Tweens::Move(mg.Get(), PositionOf(mgRef), 0.5f);
    co_await Wait(0.5);
    Tweens::Move(rateus.Get(), PositionOf(rateusRef), 0.5f);
}

void MainMenuScript::Play() {
    if (SelectionPanel)
        SelectionPanel->SetActive(true);
}

// The level is stored before the load is requested, so the new scene can read it. This path goes
// straight to the cake scene and leaves sceneSave untouched.
void MainMenuScript::MoveToLoading(int32_t levelNo) {
    GameManager1::Instance().level = levelNo;
    Engine::Get().scenes.Load(SceneNames::CakeGamePlay);
}

void MainMenuScript::popupWarning() {
    Log::Info("popup up warning ");
    // The picture is set before the routine shows the popup, so the popup does not open on an
    // outdated cake.
    ShowCakeToBakeFirst();
    StartRoutine(PopupSequence());
}

void MainMenuScript::ShowCakeToBakeFirst() {
    // a pre-reader reads the picture: this cake (the last one unlocked) comes first, then the lock opens
    GameObject* picture = popup ? popup->Find(kPopupPicture) : nullptr;
    if (!picture || !content)
        return;
    int first = std::clamp(Engine::Get().prefs->GetInt(PrefKeys::CurrentCake), 0, content->ChildCount() - 1);
    GameObject* entryPicture = content->Child(first) ? content->Child(first)->Child(0) : nullptr;
    auto* from = entryPicture ? entryPicture->Get<Image>() : nullptr;
    // Only the sprite is copied; if either image is missing, the popup keeps the picture it has.
    if (auto* to = picture->Get<Image>(); to && from)
        to->sprite = from->sprite;
}

void MainMenuScript::HidePopup() {
    if (popup)
        popup->SetActive(false);
}

void MainMenuScript::ClosePanel() {
    if (SelectionPanel)
        SelectionPanel->SetActive(false);
}

// Play once it has popped up; with the list open the newest cake, the one to bake now; nothing while a grown-up's
// gate, the parents' corner or the popup is up
GameObject* MainMenuScript::HintTarget() const {
    if (ParentalGate::Showing() || ParentsCorner::Showing() || (popup && popup->ActiveSelf()))
        return nullptr;
    if (SelectionPanel && SelectionPanel->ActiveSelf()) {
        if (!content || content->ChildCount() == 0)
            return nullptr;
        int newest = std::clamp(Engine::Get().prefs->GetInt(PrefKeys::CurrentCake), 0, content->ChildCount() - 1);
        return content->Child(newest);
    }
    GameObject* button = play.Get();
    return button && button->ActiveInHierarchy() && button->LocalScale().x > 0.99f ? button : nullptr;
}

void MainMenuScript::UpdateHint() {
    GameObject* finger = hint.Get();
    if (!finger)
        return;
    Engine& e = Engine::Get();
    const double now = e.time.gameTime;
    GameObject* target = HintTarget();
    // a press, or something new to tap, puts the finger away and starts the wait over
    if (e.input.PrimaryDown() || target != hintTarget_.Get()) {
        hintTarget_ = target;
        quietSince_ = now;
        hintShownAt_ = -1;
        if (finger->ActiveSelf())
            finger->SetActive(false);
        return;
    }
    if (!target)
        return;
    if (hintShownAt_ < 0 && now - quietSince_ >= kHintAfter)
        hintShownAt_ = now;
    if (hintShownAt_ >= 0 && now - hintShownAt_ >= kHintShows) {
        hintShownAt_ = -1;
        quietSince_ = now;
    }
    const bool show = hintShownAt_ >= 0;
    if (finger->ActiveSelf() != show)
        finger->SetActive(show);
    if (!show)
        return;
    // the fingertip taps the upper middle of what to press
    Vec2 size{1, 1};
    if (auto* rect = target->Get<RectSize>()) {
        Vec3 s = target->LossyScale();
        size = {rect->size.x * std::fabs(s.x), rect->size.y * std::fabs(s.y)};
    }
    Vec2 fingerSize = finger->Get<RectSize>() ? finger->Get<RectSize>()->size : Vec2{1, 1};
    float bob = kHintBob * std::fabs(std::sin(float(now - hintShownAt_) * 3.14159265f / kHintTapTime));
    Vec3 at = target->Position();
    finger->SetPosition({at.x + size.x * 0.12f, at.y + size.y * 0.12f + fingerSize.y * 0.5f + bob, at.z});
}

void MainMenuScript::Update() {
    UpdateHint();
    if (!Engine::Get().input.KeyPressed("escape") || ParentalGate::Showing() || ParentsCorner::Showing())
        return; // an open gate or parents' corner takes the key itself
    if (popup && popup->ActiveSelf())
        HidePopup();
    else if (SelectionPanel && SelectionPanel->ActiveSelf())
        ClosePanel();
}

Routine MainMenuScript::PopupSequence() {
    if (popup)
        popup->SetActive(true);
    co_await WaitReal(3.0);
    if (popup)
        popup->SetActive(false);
}

std::string MainMenuScript::PrivacyPolicyAddress() {
    return FROSTING_PRIVACY_URL;
}

// query values are percent-encoded so an odd bundle or publisher id can never change the address
std::string MainMenuScript::MoreGamesAddress() {
    return std::string(FROSTING_STORE_BASE) +
           "/store/apps/developer?id=" + HttpClient::UrlEncode(FROSTING_DEVELOPER_ID);
}

std::string MainMenuScript::RateUsAddress() {
    return std::string(FROSTING_STORE_BASE) +
           "/store/apps/details?id=" + HttpClient::UrlEncode(Engine::Get().app.BundleIdentifier());
}

void MainMenuScript::PrivacyPolicy() {
    ParentalGate::OpenAddress(PrivacyPolicyAddress());
}
void MainMenuScript::MoreGames() {
    ParentalGate::OpenAddress(MoreGamesAddress());
}
void MainMenuScript::RateUS() {
    ParentalGate::OpenAddress(RateUsAddress());
}

namespace {

engine::Registration<MainMenuScript> mainMenuScriptRegistration([](auto& r) {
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
        .Field("popup", &MainMenuScript::popup)
        .Field("hint", &MainMenuScript::hint);
    r.Op("Play", &MainMenuScript::Play)
        .Op("MoveToLoading", &MainMenuScript::MoveToLoading)
        .Op("popupWarning", &MainMenuScript::popupWarning)
        .Op("PrivacyPolicy", &MainMenuScript::PrivacyPolicy)
        .Op("MoreGames", &MainMenuScript::MoreGames)
        .Op("RateUS", &MainMenuScript::RateUS)
        .Op("ClosePanel", &MainMenuScript::ClosePanel)
        .Op("HidePopup", &MainMenuScript::HidePopup);
});

} // namespace
