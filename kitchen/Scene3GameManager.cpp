/*
 * Drives a mixing stage as a chain of timed routines, each moving objects with tweens and then
 * waiting for them before it gives control back to the player. A step that needs the player
 * switches touch on for one object and starts a hint; the press or drop then calls the method that
 * hides the hint and runs the next step. Batter goes from mixing to pouring, opening the oven,
 * loading the tin, shutting the door and baking, while cream ends after mixing. Awake has to run
 * before the rest, because later moves return to the places and opacities it records. Waits are
 * plain numbers beside the tween durations, so the two must be changed together.
 */
#include "kitchen/Scene3GameManager.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "kitchen/CakeMakingScript.h"
#include "kitchen/CakeScene2Drag.h"
#include "kitchen/KitchenChecks.h"
#include "shared/PlayHelpers.h"
#include "shared/StuckHint.h"

using namespace engine;
using namespace kitchen;

namespace {
constexpr const char* kBatterParent = "Scene3";
constexpr const char* kShakeBowl = "ShakeBowl";
// Distance of one door slide in world units, subtracted to open and added to shut, so one of each
// brings the door back to where it began.
constexpr float kDoorSlide = 6.4f;
constexpr float kPourTilt = -25.0f;
constexpr float kBowlLeavesX = -12.75f;
constexpr float kTimerStep = -30.0f;
constexpr int kTimerSteps = 12;
constexpr float kPulse = 0.97f;
constexpr int kDoorOverTin = 2;
constexpr double kSkipButtonDelay = 5.0;
constexpr float kMixerHintSwing = 1.0f;
constexpr const char* kRubHand = "fx/hand_rub";
constexpr Vec2 kRubHandSize{2.08f, 1.6f};
} // namespace

// The instance is told apart only by its parent's name, so renaming or reparenting the object
// switches it to the cream ending. No parent also counts as cream.
bool Scene3GameManager::IsBatter() const {
    GameObject* parent = gameObject().Parent();
    return parent && parent->Name() == kBatterParent;
}

void Scene3GameManager::Awake() {
    if (oven)
        ovenInitPos = oven->Position();
    if (cakeBowl)
        cakeBowlInitPos = cakeBowl->Position();
    if (mixer)
        mixerOutPos = mixer->Position();
    // Kept as a local x, unlike the world positions above, so it still means "shut" after a parent
    // of the door has moved.
    if (door)
        doorShutX_ = door->LocalPosition().x;
    // the mixing layers wait unseen while the ingredients go in, so each one shows in the bowl
    for (int i = 0; i < kMixLayers; ++i)
        if (SpriteRenderer* layer = MixLayer(i)) {
            // The opacity is saved before it is cleared; MixerBringInWait fades back to this
            // value.
            mixAlpha_[i] = layer->color.a;
            layer->color.a = 0;
        }
}

// Found through the mixer's drag component: its target's child i. A missing mixer, component,
// target, child or renderer gives null, and callers skip that layer.
SpriteRenderer* Scene3GameManager::MixLayer(int i) const {
    auto* drag = mixer ? mixer->Get<CakeScene2Drag>() : nullptr;
    GameObject* bowlMix = drag ? drag->target.Get() : nullptr;
    GameObject* layer = bowlMix && i < bowlMix->ChildCount() ? bowlMix->Child(i) : nullptr;
    return layer ? layer->Get<SpriteRenderer>() : nullptr;
}

void Scene3GameManager::HintLook(bool rub) {
    auto* sr = ind ? ind->Get<SpriteRenderer>() : nullptr;
    if (!sr)
        return;
    // The marker's own picture and size are saved on the first call, before anything is
    // overwritten, so the pointing look can be restored after the rubbing hand.
    if (pointSprite_.Empty()) {
        pointSprite_ = sr->sprite;
        pointSize_ = sr->size;
    }
    sr->sprite = rub ? SpriteRef{kRubHand} : pointSprite_;
    sr->size = rub ? kRubHandSize : pointSize_;
}

// The old loop is killed before the null checks, so a call with a missing object still stops the
// previous hint. Otherwise two endless tweens would pull at the same marker.
void Scene3GameManager::ShowPointFromTo(GameObject* a, GameObject* b) {
    indSequence.Kill();
    if (!ind || !a || !b)
        return;
    HintLook(false);
    ind->SetActive(true);
    ind->SetPosition(a->Position());
    // the finger leads the way: it points up when the drag goes up (the tin into the oven)
    ind->SetLocalScale({1, b->Position().y > a->Position().y + 0.5f ? -1.0f : 1.0f, 1});
    indSequence = Tweens::Move(ind.Get(), b->Position(), 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
}

void Scene3GameManager::ShowPulseOn(GameObject* a, float seconds) {
    indSequence.Kill();
    if (!ind || !a)
        return;
    HintLook(false);
    ind->SetActive(true);
    ind->SetPosition(a->Position());
    // Undoes a flip left by ShowPointFromTo and gives the pulse a fixed start: the scale swings
    // between 1 and 0.97.
    ind->SetLocalScale({1, 1, 1});
    indSequence = Tweens::Scale(ind.Get(), kPulse, seconds).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
}

void Scene3GameManager::ShowMixerRub() {
    indSequence.Kill();
    if (!ind || !mixer)
        return;
    HintLook(true);
    ind->SetActive(true);
    ind->SetLocalScale({1, 1, 1});
    Vec3 at = mixer->Position();
    // Starts one unit left of the mixer and swings to one unit right; with the mixer at x = 2 the
    // hand goes between 1 and 3. The centre is read once, so the swing does not follow the mixer.
    ind->SetPosition({at.x - kMixerHintSwing, at.y, at.z});
    indSequence = Tweens::MoveX(ind.Get(), at.x + kMixerHintSwing, 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
}

// The callback can run later and more than once, so it holds handles instead of raw pointers. If
// an object has gone by then, ShowPointFromTo gets null and shows nothing.
void Scene3GameManager::PointFromTo(GameObject* a, GameObject* b) {
    Handle<Scene3GameManager> self(this);
    Handle<GameObject> ha(a), hb(b);
    StuckHint::Scene().Waiting(ind.Get(), [self, ha, hb] {
        if (self)
            self->ShowPointFromTo(ha.Get(), hb.Get());
    });
}

void Scene3GameManager::PulseOn(GameObject* a, float seconds) {
    Handle<Scene3GameManager> self(this);
    Handle<GameObject> ha(a);
    StuckHint::Scene().Waiting(ind.Get(), [self, ha, seconds] {
        if (self)
            self->ShowPulseOn(ha.Get(), seconds);
    });
}

// StuckHint is told the stage is busy as well as the loop being killed, since hiding the marker
// alone would leave the waiting hint in place.
void Scene3GameManager::HideHint() {
    StuckHint::Scene().Busy();
    indSequence.Kill();
    SetActive(ind, false);
}

void Scene3GameManager::MixerBringIn(Vec3 pos) {
    StartMixerBringInWait(pos);
}

void Scene3GameManager::StartMixerBringInWait(Vec3 pos) {
    StartRoutine(MixerBringInWait(pos));
}

// Serves both arrival and departure: HasTouch on the mixer decides which, not the position passed
// in. It is asked again after the waits, so the branch follows the state at that moment.
Routine Scene3GameManager::MixerBringInWait(Vec3 pos) {
    co_await Wait(0.3);
    Tweens::Move(mixer.Get(), pos, 0.3f);
    PlaySound(mixerIn);
    // as the mixer comes in the bowl's contents start to look stirred, ready before the first stroke
    if (HasTouch(mixer.Get()))
        for (int i = 0; i < kMixLayers; ++i)
            if (SpriteRenderer* layer = MixLayer(i); layer && layer->color.a < mixAlpha_[i])
                Tweens::Fade(layer, mixAlpha_[i], 0.3f);
    co_await Wait(0.5);

    // Arrival stops inside this branch and leaves the rest to the player; the steps below it run
    // only when the mixer leaves.
    if (HasTouch(mixer.Get())) {
        // it has just come in: the child mixes
        SetTouch(mixer.Get(), true);
        Log::Info("mixer in");
        // show the child to rub it from side to side, and again whenever the mixing stalls
        StuckHint::Scene().Waiting(ind.Get(), [self = Handle<Scene3GameManager>(this)] {
            if (self)
                self->ShowMixerRub();
        });
        // the bowl gives a little shake at each stroke
        if (bowl)
            Tweens::Rotate(bowl.Get(), {0, 0, 4}, 0.08f)
                .Loops(2, LoopType::Yoyo)
                .Id(kShakeBowl)
                .KeepAfterComplete()
                .Pause();
        co_return;
    }
    // The shake was kept alive after completion, so it has to be removed by its id before the bowl
    // is moved on and later tilted.
    Tweens::Kill(kShakeBowl);
    HideHint();
    Tweens::Move(bowl.Get(), bowlPos, 0.3f);
    PlaySound(diyBowlIn);
    co_await Wait(0.3);

    for (auto& l : allLayers)
        if (l)
            Engine::Get().world.Destroy(l.Get());
    if (cakeBowl) {
        Tweens::Move(cakeBowl.Get(), cakeBowlInPos, 0.3f);
        PlaySound(diyBowlIn);
    }
    co_await Wait(0.3);

    // The batter bowl becomes draggable and the routine ends here; the story continues when
    // BowlPour is called.
    if (IsBatter()) {
        SetTouch(bowl.Get(), true);
        PointFromTo(bowl.Get(), cakeBowl.Get());
        co_return;
    }
    // the cream is mixed: the bowl slides away and the layer cake takes over
    Tweens::Move(bowl.Get(), bowlOutPos, 0.4f);
    PlaySound(mixerIn);
    co_await Wait(0.4);
    if (CakeMakingScript* c = cakeMakingScript.Get())
        c->MoveToScene6();
}

// The flag is set before the routine starts and is never cleared, so an instance pours once
// however often this is called.
void Scene3GameManager::BowlPour() {
    if (pouring_)
        return;
    pouring_ = true;
    StartRoutine(BowlPourWait());
}

Routine Scene3GameManager::BowlPourWait() {
    HideHint();
    co_await Wait(0.3);
    Tweens::Move(bowl.Get(), bowlPourPos, 0.3f);
    co_await Wait(0.3);

    Tweens::Rotate(bowl.Get(), {0, 0, kPourTilt}, 0.3f);
    co_await Wait(0.3);

    PlaySound(bowlPour);
    if (particle)
        particle->Play();
    co_await Wait(0.2);

    // The batter in the bowl shrinks to nothing while the tin's first child grows to full size.
    // Both take 3 seconds, matching the wait below, so the stream stops as the transfer ends.
    Tweens::Scale(layer.Get(), 0.0f, 3.0f);
    if (GameObject* batter = cakeBowl ? cakeBowl->Child(0) : nullptr)
        Tweens::Scale(batter, 1.0f, 3.0f);
    co_await Wait(3.0);

    if (particle)
        particle->Stop();
    co_await Wait(1.0);

    Tweens::Rotate(bowl.Get(), {0, 0, 0}, 0.3f);
    co_await Wait(0.3);

    Tweens::MoveX(bowl.Get(), kBowlLeavesX, 0.3f);
    PlaySound(mixerIn);
    co_await Wait(0.3);

    Tweens::Move(oven.Get(), ovenPos, 0.3f);
    co_await Wait(0.3);

    PlaySound(diyBowlIn);
    // Touch comes on only after the oven's 0.3 second move, because OpenDoor measures its slide
    // from the door's x at the press.
    SetTouch(door.Get(), true);
    Log::Info("Before New Sequence");
    PulseOn(door.Get(), 0.3f);
    Log::Info("After New Sequence");
    Log::Info("After New Sequence");
}

// One handler for both presses, chosen by count: at 0 the door slides left by 6.4 and the tin
// becomes draggable; after that it slides right by 6.4 and the bake button is enabled. The next
// object is enabled in the completion callback, so it cannot be used while the door is moving.
void Scene3GameManager::OpenDoor() {
    GameObject* d = door.Get();
    // the door is off from the press, so a second press cannot start a second slide
    if (!d || doorMoving_)
        return;
    doorMoving_ = true;
    SetTouch(d, false);
    HideHint();
    Handle<Scene3GameManager> self(this);
    PlaySound(ovenDoorOpen);
    if (count == 0) {
        Tweens::MoveX(d, d->Position().x - kDoorSlide, 0.3f).OnComplete([self] {
            Scene3GameManager* m = self.Get();
            if (!m)
                return;
            m->doorMoving_ = false;
            m->count = 1;
            SetTouch(m->cakeBowl.Get(), true);
            m->PointFromTo(m->cakeBowl.Get(), m->oven.Get());
        });
        return;
    }
    auto* doorPicture = d->Get<SpriteRenderer>();
    auto* tinPicture = cakeBowl ? cakeBowl->Get<SpriteRenderer>() : nullptr;
    // Lifts the door above the tin now standing in the oven: a tin at order 5 puts the door at 7.
    // It is done before the slide so the door passes in front.
    if (doorPicture && tinPicture)
        doorPicture->sortingOrder = tinPicture->sortingOrder + kDoorOverTin;
    Tweens::MoveX(d, d->Position().x + kDoorSlide, 0.3f).OnComplete([self] {
        Scene3GameManager* m = self.Get();
        if (!m)
            return;
        m->doorMoving_ = false;
        SetTouch(m->button.Get(), true);
        m->PulseOn(m->button.Get(), 0.5f);
    });
}

// Continues from the opening press: touch was switched off there and comes back here, so the door
// can be shut only after this call.
void Scene3GameManager::MoveToOven() {
    StartRoutine(MoveToOvenWait());
}

Routine Scene3GameManager::MoveToOvenWait() {
    HideHint();
    co_await Wait(0.3);
    SetTouch(door.Get(), true);
    PulseOn(door.Get(), 0.3f);
}

void Scene3GameManager::ButtonFunc() {
    // off at the press: a second press never bakes twice
    if (baking_)
        return;
    baking_ = true;
    SetTouch(button.Get(), false);
    StartRoutine(ButtonFuncWait());
}

Routine Scene3GameManager::ButtonFuncWait() {
    HideHint();
    PlaySound(ovenButton);
    ShowPicture(red.Get(), true);
    ShowPicture(green.Get(), true);
    SetActive(time, true);
    co_await Wait(0.3);

    PlaySound(ovenTimerSound);
    // Each loop turns the hand a further -30 degrees, so 12 loops make one full turn of -360 in
    // 3.6 seconds. The 3.7 second wait lets it finish before the lights go out.
    if (GameObject* hand = time ? time->Child(0) : nullptr)
        Tweens::Rotate(hand, {0, 0, kTimerStep}, 0.3f).Loops(kTimerSteps, LoopType::Incremental);
    co_await Wait(3.7);

    ShowPicture(red.Get(), false);
    ShowPicture(green.Get(), false);
    // The picture is swapped on the same child that grew during the pour, before the door slides
    // open, so the cake is already baked when it is revealed.
    if (GameObject* batter = cakeBowl ? cakeBowl->Child(0) : nullptr)
        if (auto* s = batter->Get<SpriteRenderer>())
            s->sprite = cakeLayer;
    co_await Wait(0.3);

    SetActive(time, false);
    PlaySound(ovenBell);
    if (door)
        Tweens::MoveX(door.Get(), door->Position().x - kDoorSlide, 0.3f);
    if (GameObject* holder = cakeBowl ? cakeBowl->Child(2) : nullptr)
        if (auto* fx = holder->Get<ParticleEffect>())
            fx->Play();
    co_await Wait(0.3);

    // The tin leaves first and the oven follows after the wait, so the tin is clear before the
    // oven moves off.
    Tweens::Move(cakeBowl.Get(), cakeBowlInPos, 0.3f);
    PlaySound(diyBowlIn);
    co_await Wait(0.3);

    Tweens::Move(oven.Get(), ovenInitPos, 0.3f);
    // the door shuts as the oven goes, so none of it is left on screen
    if (door)
        Tweens::LocalMoveX(door.Get(), doorShutX_, 0.3f);
    co_await Wait(0.5);

    Tweens::Move(cakeBowl.Get(), cakeBowlInitPos, 0.3f);
    PlaySound(diyBowlIn);
    co_await Wait(1.0);

    if (CakeMakingScript* c = cakeMakingScript.Get())
        c->MoveToScene4();
    Log::Info("SCENE 4 loaded");
    // A tween of zero length with a 5 second delay acts as a timer: the button jumps to full scale
    // when it ends. Nothing happens if no active object has that name.
    if (GameObject* skip = Engine::Get().world.FindActive("OptionalSkipBtn"))
        Tweens::ScaleXYZ(skip, {1, 1, 1}, 0).Delay(float(kSkipButtonDelay));
}

namespace {

// Links names to members for the registry. The places recorded in Awake and the door counter are
// left out, being set during play.
engine::Registration<Scene3GameManager> scene3GameManagerRegistration([](auto& r) {
    using S = Scene3GameManager;
    r.Field("mixer", &S::mixer)
        .Field("bowl", &S::bowl)
        .Field("oven", &S::oven)
        .Field("door", &S::door)
        .Field("time", &S::time)
        .Field("cakeBowl", &S::cakeBowl)
        .Field("mixerInPos", &S::mixerInPos)
        .Field("bowlPos", &S::bowlPos)
        .Field("ovenPos", &S::ovenPos)
        .Field("cakeBowlInPos", &S::cakeBowlInPos)
        .Field("bowlPourPos", &S::bowlPourPos)
        .Field("allLayers", &S::allLayers)
        .Field("particle", &S::particle)
        .Field("layer", &S::layer)
        .Field("red", &S::red)
        .Field("green", &S::green)
        .Field("button", &S::button)
        .Field("ind", &S::ind)
        .Field("cakeLayer", &S::cakeLayer)
        .Field("cakeMakingScript", &S::cakeMakingScript)
        .Field("mixerIn", &S::mixerIn)
        .Field("bowlPour", &S::bowlPour)
        .Field("diyBowlIn", &S::diyBowlIn)
        .Field("ovenBell", &S::ovenBell)
        .Field("ovenButton", &S::ovenButton)
        .Field("ovenDoorOpen", &S::ovenDoorOpen)
        .Field("ovenTimerSound", &S::ovenTimerSound)
        .Field("bowlOutPos", &S::bowlOutPos);
    // These methods can be called by name, which is how presses and drops reach them, so a changed
    // string breaks whatever refers to it.
    r.Op("OpenDoor", &S::OpenDoor)
        .Op("ButtonFunc", &S::ButtonFunc)
        .Op("BowlPour", &S::BowlPour)
        .Op("MoveToOven", &S::MoveToOven);
    r.Check(KitchenChecks::Mixer);
});

} // namespace
