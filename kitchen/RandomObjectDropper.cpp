/*
 * Runs the stage in which cheese is rubbed on a grater until it is used up. MoveToScene1 slides
 * the props in and arms the hint; after that CheeseDrag turns pointer movement into strokes and
 * asks the stage for one drop sequence per stroke. Each sequence is its own routine, so several
 * can overlap while sharing the stroke count, the used positions and the cheese's scale, which
 * doubles as the progress measure. The routine that finds the cheese small enough retires the
 * drag, sends the props back to where the bring-in found them and hands over to CakeMakingScript.
 * MoveToScene1 must therefore come first.
 */
#include "kitchen/RandomObjectDropper.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "kitchen/CakeMakingScript.h"
#include "kitchen/KitchenChecks.h"
#include "shared/StuckHint.h"

using namespace engine;

namespace {
constexpr int kShredsPerStroke = 8;
constexpr float kCheeseShave = 0.08f;
// Compared with the cheese's x scale before a shave, so the last shave may go below it: 0.25 is
// still above 0.2 and shrinks to 0.17, and the stroke after that ends the stage.
constexpr float kCheeseUsedUp = 0.2f;
constexpr int kUniqueDraws = 100;
constexpr float kShakeDepth = 0.3f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kHintBob = 0.6f;

void PlaySound(const Handle<SoundSource>& s) {
    if (s)
        s->Play();
}
Vec3 PositionOf(const Handle<GameObject>& h) {
    return h ? h->Position() : Vec3{};
}
} // namespace

GameObject* RandomObjectDropper::Holder() const {
    return cheese ? cheese->Parent() : nullptr;
}

void RandomObjectDropper::MoveToScene1() {
    StartRoutine(MoveToSceneWait());
}

Routine RandomObjectDropper::MoveToSceneWait() {
    // The starting places are read before anything moves, because DropObjects sends the props back
    // to them at the end. A missing prop gives the zero vector.
    GameObject* holder = Holder();
    startCheesePos = holder ? holder->Position() : Vec3{};
    startPlatePos = PositionOf(plate);
    startGrinderPos = PositionOf(grinder);
    co_await Wait(0.3);

    Tweens::Move(plate.Get(), platePos, 0.5f);
    PlaySound(right);
    co_await Wait(0.5);

    PlaySound(left);
    Tweens::Move(grinder.Get(), grinderPos, 0.5f);
    co_await Wait(0.5);

    Tweens::Move(Holder(), cheesePos, 0.5f);
    PlaySound(right);
    co_await Wait(0.5);

    // show where to rub, and again whenever the grating stalls (the cheese stops shrinking)
    if (hint)
        hintRest_ = hint->LocalPosition();
    // The callbacks are handed to StuckHint and may run after this component is gone, so they look
    // it up through a handle instead of capturing this.
    Handle<RandomObjectDropper> self(this);
    StuckHint::Scene().Waiting(
        hint.Get(),
        [self] {
            RandomObjectDropper* m = self.Get();
            GameObject* h = m ? m->hint.Get() : nullptr;
            if (!h)
                return;
            // The hint can be shown again in mid-bob. Stopping the old loop and returning to
            // hintRest_ keeps each new bob from starting lower than the last.
            Tweens::Kill(h);
            h->SetLocalPosition(m->hintRest_);
            h->SetActive(true);
            Tweens::LocalMoveY(h, m->hintRest_.y - kHintBob, 0.6f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
        },
        [self] {
            RandomObjectDropper* m = self.Get();
            return m && m->cheese ? m->cheese->LocalScale().x : 0.0f;
        });
}

void RandomObjectDropper::HideHint() {
    hintDone_ = true;
    if (hint) {
        Tweens::Kill(hint.Get());
        hint->SetActive(false);
    }
}

void RandomObjectDropper::GrowHeap() {
    // Counted before the checks below, so a stroke still counts when the heap has no picture to
    // show.
    ++strokes_;
    GameObject* pile = plate ? plate->Child(0) : nullptr;
    auto* heap = pile ? pile->Get<SpriteRenderer>() : nullptr;
    if (!heap || heapPictures.empty())
        return;
    // Strokes 1 and 2 give index 0, strokes 3 and 4 give index 1, and past the end the last
    // picture stays. An empty list was turned away above, because size() - 1 would wrap round.
    size_t picture = std::min(size_t(strokes_ - 1) / 2, heapPictures.size() - 1);
    heap->sprite = heapPictures[picture];
    heap->SetEnabled(true);
}

void RandomObjectDropper::DropObjectsOnClick() {
    StartRoutine(DropObjects());
}

Vec2 RandomObjectDropper::GetRandomPosition() {
    Random& random = Engine::Get().random;
    Vec2 p;
    // Draws 0 to 99 are repeated while the exact pair is already used; draw 100 is taken as it is,
    // so the loop ends even when the rectangle is a single point. Near neighbours are not
    // rejected, just equal pairs.
    for (int draw = 0; draw <= kUniqueDraws; ++draw) {
        p = {random.Range(minX, maxX), random.Range(minY, maxY)};
        if (draw == kUniqueDraws) {
            Log::Warning("Max attempts reached while trying to find a unique position. Breaking the loop.");
            break;
        }
        if (!usedPositions.count({p.x, p.y}))
            break;
    }
    usedPositions.insert({p.x, p.y});
    return p;
}

Routine RandomObjectDropper::DropObjects() {
    World& world = Engine::Get().world;
    for (int i = 0; i < kShredsPerStroke; ++i) {
        Vec2 at = GetRandomPosition();
        GameObject* pile = plate ? plate->Child(0) : nullptr;
        if (objectToDrop && pile) {
            GameObject* shred = world.Clone(*objectToDrop);
            shred->SetPosition(objectToDrop->Position());
            shred->SetEuler({});
            if (auto* sprite = shred->Get<SpriteRenderer>())
                sprite->SetEnabled(true);
            shred->SetParent(pile, true);
            // The flight lasts 0.4 seconds while shreds start about 0.01 apart, so the sound and
            // the new heap picture below come while shreds are still in the air.
            Tweens::Move(shred, {at.x, at.y, 0}, 0.4f);
        }
        co_await Wait(0.01);
    }
    PlaySound(dropSound);
    GrowHeap();
    co_await Wait(0.1);

    if (!cheese)
        co_return;
    Vec3 s = cheese->LocalScale();
    if (s.x > kCheeseUsedUp) {
        Tweens::ScaleXYZ(cheese.Get(), {s.x - kCheeseShave, s.y - kCheeseShave, 0}, 0.2f);
        co_return;
    }
    // two strokes close together can both find the cheese used up: the stage finishes once
    if (finishing_)
        co_return;
    // Set before the next wait: another stroke's routine gets its turn at a co_await, so it cannot
    // slip in between the test and this line.
    finishing_ = true;
    StuckHint::Scene().Busy();
    // The shake loops without end and would pull against the grater's slide out further down.
    Tweens::Kill(CheeseDrag::kShakeId);
    // With the drag and touch area gone, the finger can no longer pull the holder about while it
    // leaves.
    if (GameObject* holder = Holder()) {
        if (auto* drag = holder->Get<CheeseDrag>())
            world.Destroy(drag);
        if (auto* area = holder->Get<TouchArea>())
            world.Destroy(area);
    }
    co_await Wait(0.3);

    // The props leave in the reverse of the order they came in: cheese, grater, plate.
    Tweens::Move(Holder(), startCheesePos, 0.3f);
    PlaySound(rightDis);
    co_await Wait(0.3);

    Tweens::Move(grinder.Get(), startGrinderPos, 0.3f);
    PlaySound(leftDis);
    co_await Wait(0.3);

    Tweens::Move(plate.Get(), startPlatePos, 0.3f);
    PlaySound(rightDis);
    co_await Wait(0.3);

    Tweens::ScaleXYZ(plate.Get(), {0.5f, 0.6f, 0}, 0.3f);
    if (cakeMakingScript)
        cakeMakingScript->MoveToScene2();
}

// --- the cheese holder ---------------------------------------------------------------------------------------

void CheeseDrag::Awake() {
    // one finger grates
    Engine::Get().input.multiTouchEnabled = false;
}

void CheeseDrag::OnPointerDown() {
    GameObject& holder = gameObject();
    // Keeping this distance stops the cheese from jumping to the finger: with the holder at x 2
    // and the pointer at 1.5, a pointer at 3 puts the holder at 3.5.
    offset = holder.Position() - Engine::Get().input.PointerWorldPoint();
    ActionDownEvent();
    posOrig = holder.Position();
    hasReachedThresholdDuringDrag = false;
    if (pickup && !pickup->IsPlaying())
        pickup->Play();
    RandomObjectDropper* stage = randObjectDropper.Get();
    if (stage)
        stage->HideHint();
    // a fresh shake each press: the last one is killed, so no loops pile up on the grater
    shake_.Kill();
    Tweens::Kill(kShakeId);
    // The low end is measured from the resting place, not from where the grater is now, so quick
    // presses in mid-shake do not push it further down.
    if (stage && stage->grinder)
        shake_ = Tweens::MoveY(stage->grinder.Get(), stage->grinderPos.y - kShakeDepth, kShakeSeconds)
                     .Ease(Ease::Linear)
                     .Loops(-1, LoopType::Yoyo)
                     .Id(kShakeId);
}

void CheeseDrag::OnPointerDrag() {
    GameObject& holder = gameObject();
    Vec3 p = Engine::Get().input.PointerWorldPoint() + offset;
    holder.SetPosition(p);
    // Without a target or its renderer the holder follows the finger unconfined.
    if (SpriteRenderer* box = target ? target->Get<SpriteRenderer>() : nullptr) {
        Bounds b = box->WorldBounds();
        Vec3 lo = b.Min(), hi = b.Max();
        Vec3 q = holder.Position();
        if (p.x > hi.x)
            q.x = hi.x;
        if (p.x < lo.x)
            q.x = lo.x;
        if (p.y > hi.y)
            q.y = hi.y;
        if (p.y < lo.y)
            q.y = lo.y;
        holder.SetPosition(q);
    }
    Vec3 at = holder.Position();
    // Measured after the clamp and from the press position, which stays the same for the whole
    // drag. With thresholds 5 and 2 and a press at (0, 3), the point (1, -2) is a stroke, while
    // (2, -2) has drifted too far sideways. The box must leave room for thresholdY, or no stroke
    // can count.
    bool inZone = std::abs(at.y - posOrig.y) >= thresholdY && std::abs(at.x - posOrig.x) < thresholdX;
    if (inZone) {
        if (rubCheese && !rubCheese->IsPlaying())
            rubCheese->Play();
        // YourFunction sets the flag, so staying in the zone does not start a drop sequence on
        // each pointer move.
        if (!hasReachedThresholdDuringDrag)
            YourFunction();
    } else {
        hasReachedThresholdDuringDrag = false;
    }
    ActionMoveEvent();
}

void CheeseDrag::YourFunction() {
    if (randObjectDropper)
        randObjectDropper->DropObjectsOnClick();
    hasReachedThresholdDuringDrag = true;
}

void CheeseDrag::OnPointerUp() {
    ActionUpEvent();
    if (rubCheese && rubCheese->IsPlaying())
        rubCheese->Stop();
    hasReachedThresholdDuringDrag = false;
    RandomObjectDropper* stage = randObjectDropper.Get();
    if (stage)
        Tweens::Move(&gameObject(), stage->cheesePos, 0.3f);
    // The endless shake has to stop before the move below can bring the grater back to rest.
    shake_.Kill();
    Tweens::Kill(kShakeId);
    if (stage)
        Tweens::Move(stage->grinder.Get(), stage->grinderPos, 0.3f);
}

namespace {

engine::Registration<RandomObjectDropper> randomObjectDropperRegistration([](auto& r) {
    using R = RandomObjectDropper;
    r.Field("cakeMakingScript", &R::cakeMakingScript)
        .Field("objectToDrop", &R::objectToDrop)
        .Field("plate", &R::plate)
        .Field("minX", &R::minX)
        .Field("maxX", &R::maxX)
        .Field("minY", &R::minY)
        .Field("maxY", &R::maxY)
        .Field("cheese", &R::cheese)
        .Field("grinder", &R::grinder)
        .Field("grinderPos", &R::grinderPos)
        .Field("platePos", &R::platePos)
        .Field("cheesePos", &R::cheesePos)
        .Field("left", &R::left)
        .Field("right", &R::right)
        .Field("leftDis", &R::leftDis)
        .Field("rightDis", &R::rightDis)
        .Field("dropSound", &R::dropSound)
        .Field("hint", &R::hint)
        .Field("heapPictures", &R::heapPictures);
    r.Op("MoveToScene1", &R::MoveToScene1).Op("DropObjectsOnClick", &R::DropObjectsOnClick);
    r.Check(KitchenChecks::Grating);
});

engine::Registration<CheeseDrag> cheeseDragRegistration([](auto& r) {
    r.Field("randObjectDropper", &CheeseDrag::randObjectDropper)
        .Field("thresholdY", &CheeseDrag::thresholdY)
        .Field("thresholdX", &CheeseDrag::thresholdX)
        .Field("target", &CheeseDrag::target)
        .Field("rubCheese", &CheeseDrag::rubCheese)
        .Field("pickup", &CheeseDrag::pickup);
    r.Check(KitchenChecks::Cheese);
});

} // namespace
