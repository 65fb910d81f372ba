#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

/// The hint that comes back whenever a child is stuck, for every stage of the kitchen and the doll scene.
///
/// A stage that waits for the child says so (Waiting) with its hint marker, how to show it (the gesture: a tap, a
/// drag along the path, a rub) and, for a rubbed surface or a shrinking cheese, a measure of its progress. The
/// hint shows at once. Whenever it is not showing and kAfterSeconds pass without progress, it shows again for
/// kShowSeconds, and again, until the stage moves on (Busy, or the next Waiting). Progress (the measure moving,
/// or Moved) hides a hint it showed and starts the wait over. One per scene, made on first use.
class StuckHint : public engine::ComponentT<StuckHint> {
public:
    static constexpr const char* kTypeName = "StuckHint";
    static constexpr double kAfterSeconds = 3.0; ///< quiet seconds before the hint comes back
    static constexpr double kShowSeconds = 2.5;  ///< how long it stays when it came back by itself

    using Show = std::function<void()>;
    using Measure = std::function<float()>;

    /// The scene's hint watcher.
    static StuckHint& Scene();

    /// The stage now waits for the child: `show` shows `marker` with its gesture (now, and whenever stuck).
    void Waiting(engine::GameObject* marker, Show show, Measure progress = {});
    /// The stage plays something of its own: no hint until it waits again. Hides the marker if `hide`.
    void Busy(bool hide = true);
    /// The child did something that counts.
    void Moved();

    /// Times the hint came back by itself since the stage last began to wait.
    int ShownAgain() const { return shownAgain_; }

    void Update() override;

private:
    bool MarkerShown() const;
    void HideMarker();

    engine::Handle<engine::GameObject> marker_;
    Show show_;
    Measure progress_;
    float last_ = 0;
    double quietSince_ = 0;
    double shownAt_ = 0;
    bool waiting_ = false;
    bool ownShow_ = false; ///< the marker showing now was brought back by this watcher
    int shownAgain_ = 0;
};
