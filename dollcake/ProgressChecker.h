#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

class CakeManager;

/// Watches a rubbed surface and completes it once: a surface rubbed away is cleared of its rest below 10 %
/// covered, a print painted on is filled in full above 90 %; then its stage moves on. Fires once.
///
/// Sits beside the surface's ScratchSurface; the card (and its progress report) is on the first child.
class ProgressChecker : public engine::ComponentT<ProgressChecker> {
public:
    static constexpr const char* kTypeName = "ProgressChecker";

    /// Below this covered share (in percent) a rubbed-away surface is done.
    static constexpr float kClearedBelow = 10.0f;
    /// Above this covered share a painted-on print is done.
    static constexpr float kFilledAbove = 90.0f;

    /// The doll's manager, on the doll's surfaces.
    engine::Handle<CakeManager> cakeManager;
    /// Without a doll manager: called when the surface is rubbed away (the kitchen's coats).
    std::function<void()> onRubbedAway;
    /// The checker has fired.
    bool progressCheck = false;

    /// The progress report's handler: `progress` is the covered share, 0 to 1.
    void EraseProgressCheck(float progress);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Component> card_;
    uint64_t listener_ = 0;
};
