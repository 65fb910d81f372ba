#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace OrvaneStudio {

/// The ad test screen's buttons: one per manager operation, on the placement typed in the field, and the
/// show mechanism chosen in the drop-down. The manager is asked for afresh on every press, so the screen works
/// with the game's manager as well as with the one the screen brings when it is opened on its own.
/// Each press also writes what it did into `statusText`, so nothing needs the log to be read.
class Demo : public engine::ComponentT<Demo> {
public:
    static constexpr const char* kTypeName = "Demo";

    /// Placement index for the ad buttons; scene name for the scene button.
    engine::Handle<engine::InputField> sceneIndexInput;
    /// Entry 0 is Priority, entry 1 RoundRobin.
    engine::Handle<engine::Dropdown> adShowMechanismDropdown;
    /// The drop-down's opened list (its entries' buttons), shown while the drop-down is open.
    engine::Handle<engine::GameObject> mechanismList;
    /// The last thing a press did, in words.
    engine::Handle<engine::Text> statusText;
    /// Played when a rewarded video pays its reward.
    engine::Handle<engine::SoundSource> rewardSound;

    /// The field's text as a placement: a whole decimal 32-bit number, blanks around it allowed; otherwise none.
    static std::optional<int32_t> ParsePlacement(std::string_view text);

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewarded();
    void ShowRewarded();
    void ShowAppOpen();
    void SkipNextAppOpen();
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    /// Whether the placement's sequence has an interstitial and a rewarded video ready.
    void CheckLoaded();
    /// Ads stopped or served again (rewarded videos show either way).
    void ToggleStopAds();
    /// Steps the placement number in the field by one (a bad text starts again at 0).
    void NextPlacement();
    void PreviousPlacement();
    /// Loads the scene named in the field.
    void LoadScene();
    /// Opens or closes the drop-down's list (its press, with the press sound bound beside it in the scene).
    void ToggleMechanisms();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The reward line of the rewarded button.
    static constexpr const char* kRewardLine = "Rewarded Video Completed! Here is the Reward!";

private:
    /// The field's placement, or none after a line saying why.
    std::optional<int32_t> Placement();
    void Say(const std::string& line);
    void MechanismChosen(int entry);
    /// Shows the manager's mechanism in the drop-down (the server may change it at any time).
    void ShowRealMechanism();
    uint64_t dropdownListener_ = 0;
};

} // namespace OrvaneStudio
