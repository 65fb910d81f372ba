/*
 * Keeps a lock shown until a rewarded video pays out. The saved preference is the only record of
 * the state: Rewarded writes it, Unlocked reads it, and Show draws the lock from it.
 */
#include "ads/utilities/RewardedUnlock.h"

#include "ads/OrvaneAds.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace OrvaneStudio {

void RewardedUnlock::OnEnable() {
    Show();
    if (!Unlocked())
        OrvaneAds::Instance().LoadRewardedVideo(); // a video is on its way before the first press
}

bool RewardedUnlock::Unlocked() const {
    // An empty key counts as locked, as does a saved value other than 1.
    return !prefKey.empty() && engine::Engine::Get().prefs->GetInt(prefKey) == 1;
}

void RewardedUnlock::Show() {
    if (lockIcon)
        lockIcon->SetActive(!Unlocked());
}

void RewardedUnlock::Press() {
    if (Unlocked())
        return;
    OrvaneAds& ads = OrvaneAds::Instance();
    // The sound does not end the press; the show request below is made either way.
    if (!ads.IsRewardedVideoLoaded(placement) && lockedSound)
        lockedSound->Play(); // nothing to watch yet: the lock rattles, and the manager asks for a video
    engine::Handle<RewardedUnlock> self = this;
    // The key is copied into the callback because the component may be gone when the reward comes.
    ads.ShowRewardedVideo(placement, [self, key = prefKey] { Rewarded(self, key); });
}

void RewardedUnlock::Rewarded(engine::Handle<RewardedUnlock> self, const std::string& key) {
    engine::Engine* e = engine::Engine::TryGet();
    if (!e || key.empty())
        return;
    // Saved before Show runs, because Show reads the preference back to hide the lock.
    e->prefs->SetInt(key, 1);
    engine::Log::Info("Unlocked " + key + " by a rewarded video");
    if (RewardedUnlock* unlock = self.Get()) {
        unlock->Show();
        if (unlock->unlockSound)
            unlock->unlockSound->Play();
    }
}

namespace {
engine::Registration<RewardedUnlock> rewardedUnlock([](auto& r) {
    r.Field("placement", &RewardedUnlock::placement)
        .Field("prefKey", &RewardedUnlock::prefKey)
        .Field("lockIcon", &RewardedUnlock::lockIcon)
        .Field("unlockSound", &RewardedUnlock::unlockSound)
        .Field("lockedSound", &RewardedUnlock::lockedSound);
    r.Op("Press", &RewardedUnlock::Press);
});
} // namespace

} // namespace OrvaneStudio
