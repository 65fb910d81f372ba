/*
 * Shows one promoted game at a time and opens its address when pressed. Start fills the list if it
 * is empty, then either draws a single card or runs Shuffle, which calls DisplayAd between waits.
 * The two halves meet in adIndexToShow: DisplayAd picks or checks it, and OpenCurrent reads it at
 * the moment of the press.
 */
#include "ads/utilities/CrossPromotionAdHandler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

void CrossPrromotionAdHandler::Start() {
    if (ads.empty()) {
        // The longest list sets the count and shorter ones are padded with empty values: 3 names,
        // 2 icons and 1 url give three cards, the last with a name only.
        size_t n = std::max({appNames.size(), urls.size(), icons.size()});
        for (size_t i = 0; i < n; ++i)
            ads.push_back({i < appNames.size() ? appNames[i] : std::string(),
                           i < icons.size() ? icons[i] : engine::SpriteRef{},
                           i < urls.size() ? urls[i] : std::string()});
    }
    if (ads.empty())
        return; // nothing to promote: the card stays as the scene drew it
    if (shuffleAds && shuffleIntervalInSec > 0)
        StartRoutine(Shuffle());
    else
        DisplayAd(); // no interval to wait: one card, kept
}

engine::Routine CrossPrromotionAdHandler::Shuffle() {
    // The interval is read again each round, so a change to it counts from the next wait.
    for (;;) {
        DisplayAd();
        co_await engine::Wait(shuffleIntervalInSec);
    }
}

void CrossPrromotionAdHandler::DisplayAd() {
    if (ads.empty())
        return;
    // The upper bound is excluded, so 4 cards give 0 to 3. The current card is not ruled out and
    // may come up twice running.
    if (randomShow)
        adIndexToShow = engine::Engine::Get().random.RangeExclusive(0, int(ads.size()));
    if (adIndexToShow < 0 || size_t(adIndexToShow) >= ads.size()) {
        engine::Log::Warning("Cross-promotion: no card " + std::to_string(adIndexToShow));
        return;
    }
    const CrossPromotionAd& ad = ads[size_t(adIndexToShow)];
    if (engine::Text* name = appNameText.Get())
        name->SetText(ad.appName);
    if (engine::Image* icon = iconHolder.Get())
        icon->sprite = ad.icon;
    // one handler, reading the card on display when pressed (not the one shown when it was added)
    if (engine::Button* button = urlOpenerBtn.Get(); button && !listening_) {
        // A handle instead of a plain pointer, so a press after the component is gone does
        // nothing.
        engine::Handle<CrossPrromotionAdHandler> self = this;
        pressId_ = button->onClick.AddListener([self] {
            if (auto* s = self.Get())
                s->OpenCurrent();
        });
        // DisplayAd runs at every change; without this flag each round would add another listener.
        listening_ = true;
    }
}

void CrossPrromotionAdHandler::OpenCurrent() {
    if (adIndexToShow >= 0 && size_t(adIndexToShow) < ads.size())
        engine::Engine::Get().app.OpenURL(ads[size_t(adIndexToShow)].url);
}

namespace {
engine::Registration<CrossPrromotionAdHandler> crossPromotion([](auto& r) {
    r.Field("appNames", &CrossPrromotionAdHandler::appNames)
        .Field("icons", &CrossPrromotionAdHandler::icons)
        .Field("urls", &CrossPrromotionAdHandler::urls)
        .Field("adIndexToShow", &CrossPrromotionAdHandler::adIndexToShow)
        .Field("randomShow", &CrossPrromotionAdHandler::randomShow)
        .Field("shuffleAds", &CrossPrromotionAdHandler::shuffleAds)
        .Field("shuffleIntervalInSec", &CrossPrromotionAdHandler::shuffleIntervalInSec)
        .Field("appNameText", &CrossPrromotionAdHandler::appNameText)
        .Field("iconHolder", &CrossPrromotionAdHandler::iconHolder)
        .Field("urlOpenerBtn", &CrossPrromotionAdHandler::urlOpenerBtn);
});
} // namespace

} // namespace OrvaneStudio
