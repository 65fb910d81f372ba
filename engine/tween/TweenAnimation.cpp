/*
 * Exposes a component's tween settings by name and turns them into a live tween. Start calls Make,
 * which picks the Tweens factory for the kind and then applies easing, loops, delay and the other
 * settings in one chain. The handle that results is kept in the tween field. Play works on that
 * handle and goes back to Make only when the tween it names is gone, and OnDestroy ends whatever
 * is still running.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

// Each TweenAnimationKind value has its text here; a new kind needs an entry in this table as well
// as a case in Make.
template <> struct engine::EnumNames<engine::TweenAnimationKind> {
    using K = engine::TweenAnimationKind;
    static constexpr engine::EnumName<K> kNames[] = {{K::Move, "Move"},
                                                     {K::MoveX, "MoveX"},
                                                     {K::MoveY, "MoveY"},
                                                     {K::LocalMove, "LocalMove"},
                                                     {K::LocalMoveX, "LocalMoveX"},
                                                     {K::LocalMoveY, "LocalMoveY"},
                                                     {K::Rotate, "Rotate"},
                                                     {K::LocalRotate, "LocalRotate"},
                                                     {K::Scale, "Scale"},
                                                     {K::ScaleXYZ, "ScaleXYZ"}};
};
template <> struct engine::EnumNames<engine::Ease> {
    static constexpr engine::EnumName<engine::Ease> kNames[] = {{engine::Ease::Linear, "Linear"},
                                                                {engine::Ease::OutBack, "OutBack"},
                                                                {engine::Ease::OutExpo, "OutExpo"},
                                                                {engine::Ease::OutBounce, "OutBounce"},
                                                                {engine::Ease::OutQuad, "OutQuad"}};
};
template <> struct engine::EnumNames<engine::LoopType> {
    static constexpr engine::EnumName<engine::LoopType> kNames[] = {{engine::LoopType::Restart, "Restart"},
                                                                    {engine::LoopType::Yoyo, "Yoyo"},
                                                                    {engine::LoopType::Incremental, "Incremental"}};
};

namespace engine {

namespace {
// A setting added to the class is not registered until it gets a line in this chain. The tween
// handle is left out because it is run-time state.
Registration<TweenAnimation> registration([](auto& r) {
    r.Field("target", &TweenAnimation::target)
        .Field("kind", &TweenAnimation::kind)
        .Field("to", &TweenAnimation::to)
        .Field("relative", &TweenAnimation::relative)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("id", &TweenAnimation::id)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("replayable", &TweenAnimation::replayable)
        .Op("Play", &TweenAnimation::Play);
});
} // namespace

// Overwrites the handle without killing the tween it named, so call it only when that one is over
// or none was made.
void TweenAnimation::Make(bool paused) {
    GameObject* obj = target ? target.Get() : &gameObject();
    using K = TweenAnimationKind;
    switch (kind) {
    case K::Move:
        tween = Tweens::Move(obj, to, duration);
        break;
    case K::MoveX:
        tween = Tweens::MoveX(obj, to.x, duration);
        break;
    case K::MoveY:
        tween = Tweens::MoveY(obj, to.y, duration);
        break;
    case K::LocalMove:
        tween = Tweens::LocalMove(obj, to, duration);
        break;
    case K::LocalMoveX:
        tween = Tweens::LocalMoveX(obj, to.x, duration);
        break;
    case K::LocalMoveY:
        tween = Tweens::LocalMoveY(obj, to.y, duration);
        break;
    case K::Rotate:
        tween = Tweens::Rotate(obj, to, duration);
        break;
    case K::LocalRotate:
        tween = Tweens::LocalRotate(obj, to, duration);
        break;
    case K::Scale:
        tween = Tweens::Scale(obj, to.x, duration);
        break;
    case K::ScaleXYZ:
        tween = Tweens::ScaleXYZ(obj, to, duration);
        break;
    }
    // These land before the first step, because a new tween waits for the next frame. Loops raises
    // 0 to 1, so a loops value of 0 still plays once.
    tween.Ease(ease).Loops(loops, loopType).Delay(delay).Relative(relative).KeepAfterComplete(replayable);
    if (!id.empty())
        tween.Id(id);
    if (paused)
        tween.Pause();
}

// Without autoPlay the tween exists but is paused, with its whole delay still ahead, so a later
// Play by id can find it.
void TweenAnimation::Start() {
    Make(!autoPlay);
}

// A replayable tween that has finished is still active, resting paused, so the first branch
// replays it. A tween made anew waits its delay again, and a relative one adds up: MoveX by 2 from
// x = 0 ends at 2, then at 4.
void TweenAnimation::Play() {
    if (tween.IsActive())
        tween.Play();
    else
        Make(false); // a finished one-shot tween plays anew from where its target is now
}

// The target may be another object that outlives this component, so its tween has to be ended
// here.
void TweenAnimation::OnDestroy() {
    tween.Kill();
}

} // namespace engine
