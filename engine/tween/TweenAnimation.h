#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine {

/// What a tween authored in a scene changes. X and Y kinds read `to.x` / `to.y`; Scale reads `to.x`.
enum class TweenAnimationKind : uint8_t {
    Move,
    MoveX,
    MoveY,
    LocalMove,
    LocalMoveX,
    LocalMoveY,
    Rotate,
    LocalRotate,
    Scale,
    ScaleXYZ
};

/// A tween prepared in a scene file (a bowl shake, a rocking pair played together by id). It is made on Start,
/// paused unless autoPlay, and played with the other tweens of its id by TweenManager::Play(id).
class TweenAnimation : public ComponentT<TweenAnimation> {
public:
    static constexpr const char* kTypeName = "TweenAnimation";

    /// Object it moves; empty: this object.
    Handle<GameObject> target;
    TweenAnimationKind kind = TweenAnimationKind::Move;
    Vec3 to{};
    /// `to` is an offset from the value the tween starts from.
    bool relative = false;
    float duration = 1;
    float delay = 0;
    engine::Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::string id;
    bool autoPlay = true;
    /// Stays after completing, so playing it again replays it from its first start value (otherwise a
    /// finished tween is gone and playing it does nothing).
    bool replayable = false;

    /// Plays the tween (again, when replayable and finished).
    void Play();
    /// The running tween.
    Tween tween;

    void Start() override;
    void OnDestroy() override;

private:
    void Make(bool paused);
};

} // namespace engine
