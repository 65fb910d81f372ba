#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace OrvaneStudio {

/// Keeps a screen's cards clear of the banners and rectangles on it: whatever placement puts an ad at the top or
/// the bottom, the cards shrink (never grow) and move into the part of the screen the ads leave free, so every
/// button on them stays in sight and pressable. The ad test screen uses it, where any format can come up at any
/// position.
class ClearOfAds : public engine::ComponentT<ClearOfAds> {
public:
    static constexpr const char* kTypeName = "ClearOfAds";

    /// The cards, moved and scaled together (the modal panels stay where they are).
    std::vector<engine::Handle<engine::GameObject>> cards;
    /// The cards' extent as laid out, world units: their top and bottom edges.
    float contentTop = 12.2f;
    float contentBottom = -10.3f;
    /// Space kept between an ad and the cards, in dp.
    float marginDp = 8;

    /// The free part of the screen (world units, bottom and top) that the ads on it leave, at this moment.
    static std::pair<float, float> FreeBand(float marginDp);

    void Start() override;
    void Update() override;

private:
    std::vector<engine::Vec3> laidOut_; ///< each card's authored local position
    std::vector<engine::Vec3> scale_;   ///< and scale
};

} // namespace OrvaneStudio
