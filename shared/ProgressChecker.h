#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ScratchSurface.h"

/// A stage whose steps are rubbed surfaces: the layer cake's cream coats, the doll's scratch steps.
class RubbedStage {
public:
    virtual ~RubbedStage() = default;
    /// The surface object (the one carrying its ProgressChecker) the stage is waiting on now; null: none.
    virtual const engine::GameObject* CurrentSurface() const = 0;
    /// How `surface` is finished: true when it is painted on (done above 90 %), false when it is rubbed away or
    /// brought out (done below 10 %); empty when it is not one of this stage's surfaces.
    virtual std::optional<bool> PaintsOn(const engine::GameObject& surface) const = 0;
    /// The current surface is done: the stage moves on.
    virtual void SurfaceDone() = 0;
};

/// Decides when a rubbed surface is done, completes it at once and moves its own stage on, once.
///
/// It sits on the surface's manager object; the first child carries the scratch card. A surface that is painted
/// on is filled in full above 90 %; one that is rubbed away (or brought out) is cleared below 10 %.
class ProgressChecker : public engine::ComponentT<ProgressChecker> {
public:
    static constexpr const char* kTypeName = "ProgressChecker";
    /// Covered percentage above which a painted-on surface is filled in full.
    static constexpr float kFillAbovePercent = 90.0f;
    /// Covered percentage below which a rubbed-away surface is cleared of its rest.
    static constexpr float kClearBelowPercent = 10.0f;

    /// The object holding the doll scene's decoration manager (a RubbedStage), when this surface is one of its
    /// steps.
    engine::Handle<engine::GameObject> cakeManager;
    /// The object holding the layer-cake stage (a RubbedStage), when this surface is one of its cream coats.
    engine::Handle<engine::GameObject> scene6GameManager;
    /// The card whose progress is watched (the first child's), found when the checker wakes.
    engine::Handle<engine::ScratchCard> eraseProgress;
    /// Set when the surface has been completed; it never fires again.
    bool progressCheck = false;

    void Awake() override;
    void OnDestroy() override;
    /// The card's progress notification: `progress` is its covered share, 0 to 1.
    void EraseProgressCheck(float progress);

    /// The stage this surface belongs to (the RubbedStage on cakeManager's object, else on scene6GameManager's), or
    /// null.
    RubbedStage* Stage() const;
    /// The scene checker's test: the card's direction must match the way its stage completes it.
    std::string CheckDirection() const;

private:
    uint64_t listener_ = 0;
};
