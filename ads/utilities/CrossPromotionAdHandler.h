#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetRefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace OrvaneStudio {

/// One of the studio's other games.
struct CrossPromotionAd {
    std::string appName;
    engine::SpriteRef icon;
    std::string url; ///< its store page
};

/// A house card for another of the studio's games (name, icon, a button to its store page), changing to a
/// random one every few seconds. The store page opens through the app's address check, so the grown-up's
/// gate stands before it. An empty list shows nothing; an interval of zero or less shows one card and stays.
class CrossPrromotionAdHandler : public engine::ComponentT<CrossPrromotionAdHandler> {
public:
    static constexpr const char* kTypeName = "CrossPrromotionAdHandler";

    std::vector<CrossPromotionAd> ads;
    /// The same list from a scene file, one entry per game at the same place in each list.
    std::vector<std::string> appNames, urls;
    std::vector<engine::SpriteRef> icons;
    int32_t adIndexToShow = 0;                   ///< the card on display
    bool randomShow = true;                      ///< pick a random card at every change
    bool shuffleAds = true;                      ///< change the card every interval
    float shuffleIntervalInSec = 3;              ///< seconds between changes
    engine::Handle<engine::Text> appNameText;    ///< may be empty
    engine::Handle<engine::Image> iconHolder;    ///< may be empty
    engine::Handle<engine::Button> urlOpenerBtn; ///< may be empty

    void Start() override;

private:
    void DisplayAd();
    void OpenCurrent();
    engine::Routine Shuffle();
    uint64_t pressId_ = 0;
    bool listening_ = false;
};

} // namespace OrvaneStudio
