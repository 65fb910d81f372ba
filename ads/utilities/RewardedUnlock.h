#pragma once
#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace OrvaneStudio {

/// A thing a child unlocks by watching a rewarded video: pressing it asks the ad manager for a video at
/// `placement`; when the reward comes, `prefKey` is saved as 1, the lock and its video badge go and the unlock
/// sound plays. A skipped video, or none to show, leaves it locked; a later press asks again. The key is read
/// afresh each time, never cached.
class RewardedUnlock : public engine::ComponentT<RewardedUnlock> {
public:
    static constexpr const char* kTypeName = "RewardedUnlock";

    int placement = 0;                               ///< placement index of the rewarded video (0 or 1)
    std::string prefKey;                             ///< saved-progress key set to 1 by the reward
    engine::Handle<engine::GameObject> lockIcon;     ///< shown while locked (the lock and its video badge)
    engine::Handle<engine::SoundSource> unlockSound; ///< played when the reward unlocks it
    engine::Handle<engine::SoundSource> lockedSound; ///< played when a press finds no video to show

    void OnEnable() override;
    /// The press: asks for a video while locked, does nothing once unlocked.
    void Press();
    /// The key is set.
    bool Unlocked() const;

private:
    void Show();
    /// The reward came: the key is saved even when this screen has gone meanwhile.
    static void Rewarded(engine::Handle<RewardedUnlock> self, const std::string& key);
};

} // namespace OrvaneStudio
