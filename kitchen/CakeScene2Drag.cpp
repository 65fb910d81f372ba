/*
 * Turns pointer events on a kitchen object into moves of that object and calls to its stage. A
 * press stores the grip offset and the pick-up point, each drag step moves the object and tests
 * for a drop, and a release only has to send home what was not taken. Drops are therefore decided
 * during the drag, never on release. Once Accept has run, the handlers return at once, and the
 * stage manager plays the rest. The mixer takes its own path, where strokes fade in two layers
 * until MixingDone gives it up.
 */
#include "kitchen/CakeScene2Drag.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "kitchen/KitchenChecks.h"
#include "kitchen/Scene2GameManager.h"
#include "kitchen/Scene3GameManager.h"
#include "shared/PlayHelpers.h"
#include "shared/StuckHint.h"

using namespace engine;
using namespace kitchen;

namespace {
// Strokes add this much opacity. From fully clear, the first layer needs about ten strokes and the
// second about five; the next stroke finishes the mixing.
constexpr float kFirstLayerStep = 0.1f;
constexpr float kSecondLayerStep = 0.2f;
constexpr const char* kShakeBowl = "ShakeBowl";
} // namespace

void CakeScene2Drag::Awake() {
    startPos = gameObject().LocalPosition();
    // This switch sits on the engine's shared input, so it reaches beyond this object: a second
    // finger must not disturb a drag.
    Engine::Get().input.multiTouchEnabled = false;
}

// The edges themselves do not count: with a box from 0 to 2, x = 1.99 is inside and x = 2 is not.
// Depth is ignored.
bool CakeScene2Drag::InsideTarget(Vec3 p) const {
    auto* r = target ? target->Get<SpriteRenderer>() : nullptr;
    if (!r)
        return false; // an empty target never takes anything
    Bounds b = r->WorldBounds();
    Vec3 lo = b.Min(), hi = b.Max();
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
}

void CakeScene2Drag::OnPointerDown() {
    if (accepted_)
        return;
    GameObject& obj = gameObject();
    // caught while gliding home: the glide stops where it is
    home_.Kill();
    // Keeps the grip where the finger landed: an object at x 2 pressed at x 2.5 stores -0.5, so a
    // finger at x 4 puts it at 3.5, without a jump.
    offset = obj.Position() - Engine::Get().input.PointerWorldPoint();
    ActionDownEvent();
    if (MixerOrNot) {
        ShowPicture(obj.Child(0), false);
        ShowPicture(obj.Child(1), true);
        if (Scene3GameManager* m = scene3GameManager.Get())
            SetActive(m->ind, false);
    } else {
        if (Scene2GameManager* m = scene2GameManager.Get())
            if (Item* it = m->Current())
                SetActive(it->ind, false);
        if (Scene3GameManager* m = scene3GameManager.Get())
            SetActive(m->ind, false);
    }
    // The mixer's strokes are measured from this point, so it is taken after the glide home has
    // been stopped.
    posOrig = obj.Position();
    if (pickup && !pickup->IsPlaying())
        pickup->Play();
}

// Gives up dragging for good, but the game object stays, so its stage can go on moving it. Callers
// still read members such as target after this returns, so they count on Destroy not freeing the
// component at once.
bool CakeScene2Drag::Accept() {
    accepted_ = true;
    World& world = Engine::Get().world;
    if (auto* area = gameObject().Get<TouchArea>())
        world.Destroy(area);
    world.Destroy(this);
    return true;
}

void CakeScene2Drag::OnPointerDrag() {
    if (accepted_)
        return;
    GameObject& obj = gameObject();
    Vec3 p = Engine::Get().input.PointerWorldPoint() + offset;
    obj.SetPosition(p);
    ActionMoveEvent();
    bool inside = InsideTarget(p);
    const std::string& name = obj.Name();
    Scene2GameManager* s2 = scene2GameManager.Get();
    Scene3GameManager* s3 = scene3GameManager.Get();

    // a drop is taken only where a stage will play it
    if (name == "BowlBack") {
        // Without a stage the bowl must stay draggable; accepting it here would leave it stuck
        // with nothing to play the pouring.
        if (inside && s3) {
            Accept();
            s3->BowlPour();
        }
        return;
    }
    if (name == "CakeBowl") {
        if (inside && s3) {
            Accept();
            Tweens::Move(&obj, target->Position(), 0.3f);
            Tweens::ScaleXYZ(&obj, target->LocalScale(), 0.3f);
            if (mixerSound)
                mixerSound->PlayOneShot(mixerSound->clip);
            s3->MoveToOven();
        }
        return;
    }
    // The mixer never reaches the drop tests below: it is held in its box, and with the default
    // box a finger far to the right leaves it at x 3.08.
    if (MixerOrNot) {
        Vec3 q = obj.Position();
        q.x = std::clamp(q.x, mixerMin.x, mixerMax.x);
        q.y = std::clamp(q.y, mixerMin.y, mixerMax.y);
        obj.SetPosition(q);
        // Picked up at (1.0, -1.8), the default limits count (1.15, -1.9) as a stroke, being 0.15
        // across and 0.1 down. At x 1.05 it is back near the start, which arms the next stroke.
        bool inZone = std::abs(q.x - posOrig.x) >= thresholdX && std::abs(q.y - posOrig.y) < thresholdY;
        if (inZone) {
            if (mixerSound && !mixerSound->IsPlaying())
                mixerSound->Play();
            if (GameObject* swirl = target ? target->Child(0) : nullptr)
                if (auto* s = swirl->Get<SpriteRenderer>())
                    s->flipX = !s->flipX;
            // Many drag steps fall within one stroke; the flag lets only the first of them add to
            // the mix.
            if (!hasReachedThresholdDuringDrag)
                YourFunction();
        } else {
            hasReachedThresholdDuringDrag = false;
        }
        return;
    }
    if (!inside || !s2)
        return;
    Item* it = s2->Current();
    if (!it)
        return;
    // Eggs come before the pour test, and the stage is handed the object because one item can hold
    // several eggs.
    if (EggOrNot) {
        EggOrNot = false;
        Accept();
        s2->EggBreak(&obj);
    } else if (it->pourCheck) {
        Accept();
        s2->Pouring();
    } else {
        Accept();
        s2->PlateDrag();
    }
}

void CakeScene2Drag::YourFunction() {
    hasReachedThresholdDuringDrag = true;
    StuckHint::Scene().Moved(); // a stroke counts: the mixing moves on
    Tweens::Play(kShakeBowl);
    GameObject* first = target ? target->Child(0) : nullptr;
    GameObject* second = target ? target->Child(1) : nullptr;
    auto* a = first ? first->Get<SpriteRenderer>() : nullptr;
    auto* b = second ? second->Get<SpriteRenderer>() : nullptr;
    // The layers fill in turn. The step is added to the opacity shown now, so a stroke made during
    // the 0.3 s fade adds to a half-finished value: 0.25 leads to 0.35. A missing layer is passed
    // over as if full.
    if (a && a->color.a < 1) {
        Tweens::Fade(a, std::min(1.0f, a->color.a + kFirstLayerStep), 0.3f);
        return;
    }
    if (b && b->color.a < 1) {
        Tweens::Fade(b, std::min(1.0f, b->color.a + kSecondLayerStep), 0.3f);
        return;
    }
    MixingDone();
}

void CakeScene2Drag::MixingDone() {
    if (mixerSound && mixerSound->IsPlaying())
        mixerSound->Stop();
    GameObject& obj = gameObject();
    // the mixer rests again as it leaves
    ShowPicture(obj.Child(0), true);
    ShowPicture(obj.Child(1), false);
    Scene3GameManager* s3 = scene3GameManager.Get();
    Accept();
    if (s3)
        s3->StartMixerBringInWait(s3->mixerOutPos);
}

void CakeScene2Drag::OnPointerUp() {
    if (accepted_)
        return;
    ActionUpEvent();
    GameObject& obj = gameObject();
    const std::string& name = obj.Name();
    Scene2GameManager* s2 = scene2GameManager.Get();
    Scene3GameManager* s3 = scene3GameManager.Get();
    Item* current = s2 ? s2->Current() : nullptr;
    // The hint's handle is copied into the callback, so the callback does not need this component
    // when the glide ends.
    Handle<GameObject> own = ind;
    auto showOwnOnArrival = [own]() mutable {
        if (own)
            own->SetActive(true);
    };
    auto showStageHints = [&] {
        if (current)
            SetActive(current->ind, true);
        if (s3)
            SetActive(s3->ind, true);
    };
    if (name == "BowlCheck") {
        if (s3)
            home_ = Tweens::Move(&obj, s3->bowlPos, 0.5f).OnComplete(showOwnOnArrival);
    } else if (MixerOrNot) {
        if (mixerSound && mixerSound->IsPlaying())
            mixerSound->Stop();
        if (s3)
            home_ = Tweens::Move(&obj, s3->mixerInPos, 0.3f);
        ShowPicture(obj.Child(0), true);
        ShowPicture(obj.Child(1), false);
        // The mixer's own hint is hidden here and its glide has no callback to show it again,
        // unlike the other glides.
        SetActive(ind, false);
    } else if (s2 && ((current && current->pourCheck) || name == "Plate")) {
        showStageHints();
        if (current)
            home_ = Tweens::Move(&obj, current->itemToBringIn, 0.3f).OnComplete(showOwnOnArrival);
    } else if (name == "CakeBowl") {
        showStageHints();
        if (s3)
            home_ = Tweens::Move(&obj, s3->cakeBowlInPos, 0.5f).OnComplete(showOwnOnArrival);
    } else if (name == "BowlBack") {
        showStageHints();
        if (s3)
            home_ = Tweens::LocalMove(&obj, s3->bowlPos, 0.3f).OnComplete(showOwnOnArrival);
    } else {
        showStageHints();
        // startPos was stored as a local place, so the way back has to be a local move as well.
        home_ = Tweens::LocalMove(&obj, startPos, 0.3f).OnComplete(showOwnOnArrival);
    }
}

namespace {

// Only what a scene sets up is registered; offset, posOrig and startPos are filled in while
// playing.
engine::Registration<CakeScene2Drag> cakeScene2DragRegistration([](auto& r) {
    using D = CakeScene2Drag;
    r.Field("scene2GameManager", &D::scene2GameManager)
        .Field("scene3GameManager", &D::scene3GameManager)
        .Field("target", &D::target)
        .Field("EggOrNot", &D::EggOrNot)
        .Field("MixerOrNot", &D::MixerOrNot)
        .Field("thresholdY", &D::thresholdY)
        .Field("thresholdX", &D::thresholdX)
        .Field("ind", &D::ind)
        .Field("pickup", &D::pickup)
        .Field("mixerSound", &D::mixerSound)
        .Field("mixerMin", &D::mixerMin)
        .Field("mixerMax", &D::mixerMax);
    r.Check(KitchenChecks::Draggable);
});

} // namespace
