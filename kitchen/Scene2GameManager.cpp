/*
 * Runs an ingredient stage as a queue of items, with counter telling which one is on. An item
 * slides in, becomes touchable and gets a drag hint; then PlateDrag, Pouring or EggBreak plays its
 * animation over the bowl and brings on the next item. When the next item is marked colorCheck,
 * the queue pauses for the colour panel, and ChooseColor resumes it. The last egg ends the stage
 * and calls the controller. The steps are routines with waits between them, so items are held by
 * handle and looked up again after a wait, and StuckHint is told Busy while an animation runs and
 * Waiting when the child is to act.
 */
#include "kitchen/Scene2GameManager.h"

#include <cmath>

#include "ads/OrvaneAds.h"
#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "kitchen/CakeMakingScript.h"
#include "kitchen/CakeScene2Drag.h"
#include "kitchen/KitchenChecks.h"
#include "shared/PlayHelpers.h"
#include "shared/StuckHint.h"
#include "shell/PrefKeys.h"

using namespace engine;
using namespace kitchen;

namespace {
constexpr float kColourHintLift = 0.9f; // the tap hint stands this far outside the colour panel
constexpr int kRewardedPlacement = 1;
constexpr int kKnocksPerEgg = 3;
// Starting from 0, the first egg brings count to 2, still below kEggItemDone, so another egg is
// awaited; the second brings it to 4 and the item is done.
constexpr int kEggsCountTwo = 2; // each egg moves its item on by two
constexpr int kEggItemDone = 3;
// Index of a colour button's third child, the lock; a button with fewer children counts as
// unlocked.
constexpr int kLockChild = 2;
constexpr float kPourBob = 0.3f;
constexpr int kPourDrawingOrder = 5;
constexpr int kTippedDrawingOrder = -7; // the cheese went in first: what follows lies over it
constexpr const char* kBatterParent = "Scene2";
constexpr const char* kCreamManager = "Scene4Manager";
} // namespace

// --- items -----------------------------------------------------------------------------------------------------

GameObject* Item::Object() const {
    // once the object it names is gone there is nothing to move: never this holder in its place
    return item.Id() ? item.Get() : &gameObject();
}
// An index outside the list gives null, which callers rely on: count moves on by two per egg and
// can pass the end.
GameObject* Item::Drag(int i) const {
    return i >= 0 && i < int(DragObject.size()) ? DragObject[size_t(i)].Get() : nullptr;
}
GameObject* Item::Layer(int i) const {
    return i >= 0 && i < int(LayerToShow.size()) ? LayerToShow[size_t(i)].Get() : nullptr;
}

// --- the stage -------------------------------------------------------------------------------------------------

Item* Scene2GameManager::ItemAt(int i) const {
    if (i < 0 || i >= int(itemClass.size()))
        return nullptr;
    return itemClass[size_t(i)].Get();
}

// An index with no item falls back to the manager's own position, so callers get a usable point
// even past the end of the queue.
Vec3 Scene2GameManager::BringInPosition(int i) const {
    if (Item* it = ItemAt(i))
        return it->itemToBringIn;
    return gameObject().Position();
}

std::string Scene2GameManager::UnlockKey(const std::string& swatchName) {
    // a fixed prefix: no swatch name can ever land on another saved key
    return "CreamSwatch-" + swatchName;
}

// The buttons are the children of the panel's first child; without a panel the list is empty, and
// callers then do nothing.
std::vector<GameObject*> Scene2GameManager::ColorButtons() const {
    std::vector<GameObject*> out;
    GameObject* holder = colorPanel ? colorPanel->Child(0) : nullptr;
    for (int i = 0; holder && i < holder->ChildCount(); ++i)
        out.push_back(holder->Child(i));
    return out;
}

bool Scene2GameManager::Locked(const GameObject& button) {
    GameObject* lock = button.ChildCount() > kLockChild ? button.Child(kLockChild) : nullptr;
    return lock && lock->ActiveSelf();
}

// The object's name decides, so renaming it in the scene switches off the colour set-up in Awake.
bool Scene2GameManager::IsCreamStage() const {
    return gameObject().Name() == kCreamManager;
}

void Scene2GameManager::Awake() {
    // Recorded before any item moves: initPos is where an item is later sent when it has been
    // used.
    for (auto& h : itemClass)
        if (Item* it = h.Get(); it && it->Object())
            it->initPos = it->Object()->Position();
    if (!IsCreamStage())
        return;
    Preferences& prefs = *Engine::Get().prefs;
    std::vector<GameObject*> buttons = ColorButtons();
    bool anyFree = false;
    for (GameObject* b : buttons) {
        // Saved unlocks are applied before the lock is tested, so a colour earned earlier counts
        // as free. The fallback below opens the first button without saving it.
        if (prefs.GetInt(UnlockKey(b->Name())) == 1)
            Unlock(*b);
        anyFree = anyFree || !Locked(*b);
    }
    // a child with no videos to watch is never stuck: the first colour is always free
    if (!anyFree && !buttons.empty())
        Unlock(*buttons.front());
}

void Scene2GameManager::Unlock(GameObject& button) {
    if (GameObject* lock = button.ChildCount() > kLockChild ? button.Child(kLockChild) : nullptr)
        lock->SetActive(false);
}

void Scene2GameManager::ShowHintLoop(Item& it) {
    // The hint may be shown repeatedly; the previous loop is stopped so that two do not move the
    // same marker.
    mySequence.Kill();
    GameObject* ind = it.ind.Get();
    if (!ind)
        return;
    ind->SetActive(true);
    ind->SetLocalEuler({0, 0, 0});
    // from what is to be dragged now: the item's pour or plate, or the next egg still on its tray
    GameObject* from = it.Drag(it.count);
    if (!from || !from->Get<CakeScene2Drag>())
        for (auto& d : it.DragObject)
            if (d && d->Get<CakeScene2Drag>()) {
                from = d.Get();
                break;
            }
    if (!from)
        from = it.Object();
    if (from)
        ind->SetPosition(from->Position());
    mySequence = Tweens::Sequence();
    mySequence.Append(Tweens::Move(ind, it.ItemToPour, 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo));
}

void Scene2GameManager::HintLoop(Item& it) {
    // StuckHint may call back much later, when the manager or the item is gone, so both are held
    // as handles and tested first.
    Handle<Scene2GameManager> self(this);
    Handle<Item> item(&it);
    StuckHint::Scene().Waiting(it.ind.Get(), [self, item] {
        if (self && item)
            self->ShowHintLoop(*item.Get());
    });
}

void Scene2GameManager::Starting(Vec3 pos, Vec3 pos2) {
    StartRoutine(StartingWait(pos, pos2));
}

// Sends the current item to pos, moves counter on, then brings the new current item to pos2.
// Either item may be missing: with none before, just the new one comes in, and past the end of the
// queue the routine stops without arming touch or a hint.
Routine Scene2GameManager::StartingWait(Vec3 pos, Vec3 pos2) {
    Log::Info(std::to_string(counter));
    co_await Wait(0.3);
    if (Item* it = Current())
        Tweens::Move(it->Object(), pos, 0.3f);
    PlaySound(rightAppear);
    co_await Wait(0.3);

    ++counter;
    if (Item* it = Current())
        Tweens::Move(it->Object(), pos2, 0.3f);
    PlaySound(rightDis);
    co_await Wait(0.3);

    Item* it = Current();
    if (!it)
        co_return;
    // Touch is enabled after the slide has had its time, so the item cannot be grabbed while a
    // tween is still moving it.
    SetTouch(it->Object(), true);
    // eggs come in on their tray and can be taken as soon as it is here
    for (auto& d : it->DragObject)
        if (d && d->Get<CakeScene2Drag>())
            SetTouch(d.Get(), true);
    HintLoop(*it);
}

void Scene2GameManager::PlateDrag() {
    StartRoutine(TipWait(false));
}

void Scene2GameManager::Pouring() {
    StartRoutine(TipWait(true));
}

// Keeps handles to the item and its object. The plain pointers it and obj are filled by Alive(),
// so that has to be called before they are used.
Scene2GameManager::Tipped::Tipped(Item* i) : item(i), object(i ? i->Object() : nullptr) {}

// Refreshes the plain pointers from the handles. They hold until the next wait, after which this
// must be called again.
bool Scene2GameManager::Tipped::Alive() {
    it = item.Get();
    obj = object.Get();
    return it && obj;
}

Routine Scene2GameManager::TipWait(bool pouring) {
    StuckHint::Scene().Busy();
    // The item is fixed before the first wait, so the whole tip works on the same one even if
    // counter changes meanwhile.
    Tipped t(Current());
    co_await Wait(0.3);
    if (!t.Alive())
        co_return;
    // a carton swings over the bowl with a little overshoot, the plate slides there
    if (pouring)
        Tweens::Move(t.obj, t.it->ItemToPour, 0.5f).Ease(Ease::OutBack);
    else
        Tweens::Move(t.obj, t.it->ItemToPour, 0.3f);
    // Shorter than the carton's 0.5 second swing, so the carton starts to tilt while still moving;
    // the plate's 0.3 second slide is over by now.
    co_await Wait(0.3);
    if (!t.Alive())
        co_return;

    Tweens::Rotate(t.obj, t.it->rotateItem, 0.3f);
    co_await Wait(0.3);
    if (t.Alive())
        StartRoutine(pouring ? PouringWait(t) : PlateDragWait(t));
}

Routine Scene2GameManager::PlateDragWait(Tipped t) {
    // the plate's contents slide off into the bowl and stay there
    Handle<GameObject> contents(t.obj->Child(0));
    // The contents go to a new parent, so they stay in the bowl when the plate leaves. From here
    // on they are followed by their own handle, as they are no longer the plate's child.
    if (contents && boundToMove) {
        contents->SetParent(boundToMove.Get(), true);
        Tweens::LocalMove(contents.Get(), {0, 0.23f, 0}, 0.5f);
        Tweens::LocalRotate(contents.Get(), {0, 0, 0}, 0.5f);
    }
    if (t.it->pour)
        t.it->pour->Play();
    co_await Wait(0.3);

    if (GameObject* c = contents.Get()) {
        if (auto* own = c->Get<SpriteRenderer>())
            own->sortingOrder = kTippedDrawingOrder;
        // Reaches the contents and their direct children; renderers nested deeper keep their
        // drawing order.
        for (int i = 0; i < c->ChildCount(); ++i)
            if (auto* sr = c->Child(i)->Get<SpriteRenderer>())
                sr->sortingOrder = kTippedDrawingOrder;
    }
    co_await Wait(1.0);
    if (!t.Alive())
        co_return;

    Tweens::Rotate(t.obj, {0, 0, 0}, 0.3f);
    co_await Wait(0.3);

    // StartingWait sends out the current item and then adds one. With counter at 1 the plate
    // leaves for its initPos, and item 2 comes in with counter at 2.
    counter = 1; // the plate is item 1
    if (itemEndParticle)
        itemEndParticle->Play();
    PlaySound(particleSoundTask);
    // the next item comes to its own ready place (where it also glides back to when let go)
    if (Item* plate = ItemAt(1))
        StartRoutine(StartingWait(plate->initPos, BringInPosition(2)));
}

Routine Scene2GameManager::PouringWait(Tipped t) {
    if (t.it->pour)
        t.it->pour->Play();
    pourBob_.Kill();
    // Bobs without end between the present height and 0.3 below the pour point, until pourBob_ is
    // killed further down.
    pourBob_ = Tweens::MoveY(t.obj, t.it->ItemToPour.y - kPourBob, 0.3f)
                   .Ease(Ease::Linear)
                   .Loops(-1, LoopType::Yoyo)
                   .Id("LoopIt");
    if (auto* sr = t.obj->Get<SpriteRenderer>())
        sr->sortingOrder = kPourDrawingOrder;
    // the stream that was started is the one that stops
    GameObject* streamHolder = t.obj->Child(0);
    Handle<ParticleEffect> stream(streamHolder ? streamHolder->Get<ParticleEffect>() : nullptr);
    if (stream)
        stream->Play();
    co_await Wait(0.7);
    if (!t.Alive())
        co_return;

    // count picks which of the item's layers rises. It starts 0.7 seconds in and grows for 1.5, to
    // about 2.2; the stream stops at 2.0 and the carton tips back at 2.8, when the layer is full.
    if (GameObject* layer = t.it->Layer(t.it->count))
        Tweens::ScaleXYZ(layer, t.it->scale, 1.5f);
    co_await Wait(1.3);

    // The stream has its own handle, so it is stopped even if the item has gone during the wait.
    if (stream)
        stream->Stop();
    co_await Wait(0.8);
    if (!t.Alive())
        co_return;

    // The bob has to end first, or it would keep pulling at the carton's height while it slides
    // away.
    pourBob_.Kill();
    Tweens::Rotate(t.obj, {0, 0, 0}, 0.3f);
    co_await Wait(0.3);
    if (!t.Alive())
        co_return;

    if (itemEndParticle)
        itemEndParticle->Play();
    PlaySound(particleSoundTask);
    // Looks ahead without moving counter. Normally StartingWait advances it; when a colour must be
    // chosen first, ColorAccepted does.
    Item* next = ItemAt(counter + 1);
    if (!next || !next->colorCheck) {
        // On the last item the second position merely fills the argument: StartingWait then finds
        // no current item and brings nothing in.
        StartRoutine(StartingWait(t.it->initPos, next ? next->itemToBringIn : t.it->itemToBringIn));
        co_return;
    }
    co_await Wait(0.3);
    if (!t.Alive())
        co_return;

    PlaySound(rightDis);
    // The carton is sent away here because StartingWait would also bring in the next item, which
    // has to wait for its colour.
    Tweens::Move(t.obj, t.it->initPos, 0.3f);
    co_await Wait(0.3);
    if (!t.Alive())
        co_return;

    PlaySound(colorBarAppear);
    Tweens::Move(colorPanel.Get(), PositionOf(colorPanelIn), 0.3f);
    // Opens the gate in ChooseColor, which ignores presses while the panel is out.
    panelOut_ = false;
    Handle<Scene2GameManager> self(this);
    Handle<GameObject> marker = t.it->ind;
    StuckHint::Scene().Waiting(marker.Get(), [self, marker] {
        if (self)
            self->ShowColourHint(marker.Get());
    });
}

void Scene2GameManager::ShowColourHint(GameObject* marker) {
    mySequence.Kill();
    GameObject* panel = colorPanel.Get();
    if (!marker || !panel)
        return;
    // Points at the first unlocked button and returns; with no unlocked button the marker is left
    // as it is.
    for (GameObject* b : ColorButtons()) {
        if (Locked(*b))
            continue;
        // where the button stands once the panel is in; the panel is drawn over the kitchen, so the finger
        // points at the button from outside the panel: from below a panel across the top, from beside one at a side
        Vec3 in = PositionOf(colorPanelIn);
        // The panel may still be sliding, so the button's distance from the panel is added to the
        // panel's final place: button at x 12, panel at 10 and final place 3 give 5.
        Vec3 at = b->Position() - panel->Position() + in;
        auto* rect = panel->Get<RectSize>();
        const Vec3 scale = panel->LossyScale();
        const float halfW = rect ? rect->size.x * std::fabs(scale.x) * 0.5f : 1.5f;
        const float halfH = rect ? rect->size.y * std::fabs(scale.y) * 0.5f : 1.5f;
        Tweens::Kill(marker);
        marker->SetActive(true);
        // A panel whose centre is within a quarter of its width from x 0 counts as lying across
        // the top. With halfW 3 the limit is 1.5: x 1 is pointed at from below, x 2 from the side.
        // For a panel at y 4 with halfH 1, the finger stands at 4 - 1 - 0.9 = 2.1 and bobs down to
        // 1.7.
        if (std::fabs(in.x) < halfW * 0.5f) {
            const float y = in.y - halfH - kColourHintLift;
            marker->SetPosition({at.x, y, at.z});
            marker->SetLocalEuler({0, 0, 180.0f}); // the finger points up at it
            Tweens::MoveY(marker, y - 0.4f, 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
            return;
        }
        const bool fromLeft = in.x > 0; // a panel on the right is pointed at from its left, and the other way
        // A panel at x 5 with halfW 1 puts the finger at 5 - 1 - 0.9 = 3.1, bobbing to 3.5; at x
        // -5 it stands at -3.1 and bobs to -3.5, so both move towards the panel.
        const float x = fromLeft ? in.x - halfW - kColourHintLift : in.x + halfW + kColourHintLift;
        marker->SetPosition({x, at.y, at.z});
        marker->SetLocalEuler({0, 0, fromLeft ? 90.0f : -90.0f});
        Tweens::MoveX(marker, x + (fromLeft ? 0.4f : -0.4f), 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
        return;
    }
}

void Scene2GameManager::ColorCream() {
    // This entry takes no argument, so the pressed button is read from the event system's current
    // selection; without one, ChooseColor does nothing.
    EventSystem* es = EventSystem::Current();
    ChooseColor(es ? es->currentSelectedGameObject() : nullptr);
}

void Scene2GameManager::ChooseColor(GameObject* button) {
    // while one colour is being taken, or after it, a further press changes nothing
    if (!button || choosing_ || colorChosen_ || panelOut_)
        return;
    goAd = button;
    // A locked colour is not chosen here. The reward just removes the lock, and the button has to
    // be pressed again to take the colour.
    if (button->ChildCount() > kLockChild && Locked(*button)) {
        LockedAnswer(button->Child(kLockChild));
        // the reward may come after the kitchen was left: it only acts on what still exists
        Handle<Scene2GameManager> self(this);
        Handle<GameObject> which(button);
        OrvaneStudio::OrvaneAds::Instance().ShowRewardedVideo(kRewardedPlacement, [self, which] {
            Scene2GameManager* m = self.Get();
            if (!m || !which)
                return;
            // Another locked button may have been pressed since, so goAd is set back to the button
            // this video was for.
            m->goAd = which;
            m->OnComplete();
        });
        return;
    }
    // Set before the routine starts, so a second press during the panel's slide is ignored.
    choosing_ = true;
    StuckHint::Scene().Busy();
    StartRoutine(ColorAccepted(Handle<GameObject>(button)));
}

void Scene2GameManager::OnComplete() {
    GameObject* button = goAd.Get();
    if (!button)
        return;
    Unlock(*button);
    // Awake looks for exactly this value 1 under the same key, which keeps the colour unlocked on
    // later visits.
    Engine::Get().prefs->SetInt(UnlockKey(button->Name()), 1);
    PlaySound(unlock);
    Log::Info("colour unlocked: " + button->Name());
}

Routine Scene2GameManager::ColorAccepted(Handle<GameObject> button) {
    Tweens::Move(colorPanel.Get(), PositionOf(colorPanelOut), 0.3f);
    co_await Wait(0.3);
    panelOut_ = true;
    // Set before choosing_ is cleared, so ChooseColor stays shut for the rest of the stage.
    colorChosen_ = true;
    choosing_ = false;
    GameObject* b = button.Get();
    if (!b)
        co_return;
    Color c{1, 1, 1, 1};
    if (auto* img = b->Get<Image>())
        c = img->color;
    // PouringWait left counter on the carton that was poured; this step makes the item waiting for
    // its colour the current one.
    ++counter;
    Item* it = Current();
    if (!it)
        co_return;
    if (GameObject* layer = it->Layer(0)) {
        if (auto* s = layer->Get<SpriteRenderer>())
            s->color = c;
        if (auto* o = layer->Get<OverlayColor>())
            o->SetOverlayColor(c);
    }
    Preferences& prefs = *Engine::Get().prefs;
    // Stores the button's place among its siblings, not the colour itself, so reordering the
    // buttons changes what a saved number refers to.
    prefs.SetInt(PrefKeys::CreamColor(prefs.GetInt(PrefKeys::CreamCount)), b->SiblingIndex());
    if (GameObject* d = it->Drag(it->count))
        if (GameObject* streamHolder = d->Child(0))
            if (auto* fx = streamHolder->Get<ParticleEffect>())
                fx->startColor = c;
    // the mixed cream takes the colour too (its pictures are drawn white, so their tint carries it)
    for (auto& h : blendModes)
        if (OverlayColor* o = h.Get()) {
            o->SetOverlayColor(c);
            // The alpha is kept, so a layer that is still faded out does not become visible by
            // being tinted.
            if (auto* s = o->gameObject().Get<SpriteRenderer>())
                s->color = Color{c.r, c.g, c.b, s->color.a};
        }
    PlaySound(rightAppear);
    // The delay and the move add up to 0.6 seconds, matching the wait below, so the hint starts
    // once the item has arrived.
    Tweens::Move(it->Object(), it->itemToBringIn, 0.3f).Delay(0.3f);
    SetTouch(it->Object(), true);
    // the coloured cream's carton: from its ready place to the bowl, once it has arrived
    co_await Wait(0.6);
    if ((it = Current()))
        HintLoop(*it);
}

void Scene2GameManager::EggBreak(GameObject* egg) {
    if (!egg)
        return;
    // Touch goes off for the whole tray: eggCounter is shared, so a second egg broken at the same
    // time would upset the knock count. It comes back on when another egg is due.
    SetTouchBelow(egg->Parent(), false);
    StuckHint::Scene().Busy();
    StartRoutine(EggBreakWait(Handle<GameObject>(egg)));
}

Routine Scene2GameManager::EggBreakWait(Handle<GameObject> egg) {
    Handle<Item> itemHandle(Current());
    // The egg's place in DragObject also selects its up, down and break positions and its layer,
    // so these lists must be in the same order.
    int i = -1;
    if (Item* it = itemHandle.Get())
        for (int k = 0; k < int(it->DragObject.size()); ++k)
            if (it->DragObject[size_t(k)].Get() == egg.Get())
                i = k;
    // A position list that is too short gives the zero vector instead of reading past its end.
    auto at = [](const std::vector<Vec3>& v, int k) { return k >= 0 && k < int(v.size()) ? v[size_t(k)] : Vec3{}; };
    if (i < 0 || !egg) {
        Log::Warning("an egg the current item does not list was dropped");
        co_return;
    }
    // the item and the egg are looked up again after every wait: either may be gone by then
    Item* it = nullptr;
    auto alive = [&] {
        it = itemHandle.Get();
        return it && egg;
    };
    // Each pass is one knock: lift, drop, then show the crack numbered eggCounter. The passes show
    // children 0, 1 and 2, and the third leaves the loop.
    for (;;) {
        co_await Wait(0.2);
        if (!alive())
            co_return;
        Tweens::LocalMove(egg.Get(), at(it->DragObjectPosUp, i), 0.2f);
        co_await Wait(0.3);
        if (!alive())
            co_return;

        Tweens::LocalMove(egg.Get(), at(it->DragObjectPosDown, i), 0.2f).Ease(Ease::OutBounce);
        // The delay equals the length of the drop, so the knock is heard as the tween ends. The
        // callback holds its own handle to the sound and does not need the manager.
        if (eggHit)
            Tweens::Sequence().AppendInterval(0.2f).AppendCallback([h = eggHit] {
                if (h)
                    h->Play();
            });
        co_await Wait(0.3);
        if (!alive())
            co_return;

        Log::Info(std::to_string(eggCounter));
        if (GameObject* crack = egg->Child(eggCounter))
            ShowPicture(crack, true);
        PlaySound(eggBreak);
        ++eggCounter;
        if (eggCounter >= kKnocksPerEgg)
            break;
    }
    Log::Info(std::to_string(it->count + 1));
    it->count += kEggsCountTwo;
    // Reset for the next egg, which again starts from its first crack.
    eggCounter = 0;
    co_await Wait(0.3);
    if (!alive())
        co_return;

    Tweens::LocalMove(egg.Get(), at(it->DragObjectPosBreak, i), 0.3f);
    co_await Wait(0.5);
    if (!alive())
        co_return;

    // The crack pictures are hidden so that the egg's own renderer can show the broken egg in
    // their place.
    for (int k = 0; k < egg->ChildCount(); ++k)
        ShowPicture(egg->Child(k), false);
    if (auto* s = egg->Get<SpriteRenderer>()) {
        s->sprite = eggSprite;
        s->SetEnabled(true);
    }
    co_await Wait(0.2);
    if (!alive())
        co_return;
    if (it->pour)
        it->pour->Play();
    // Chosen by the egg's own index, not by count, which has already moved on, so the eggs can be
    // broken in any order.
    if (GameObject* layer = it->Layer(i)) {
        layer->SetActive(true);
        ShowPicture(layer, true);
        Tweens::Scale(layer, 1.0f, 0.2f).Ease(Ease::OutBack);
    }
    ShowPicture(egg.Get(), false);
    if (it->count < kEggItemDone) {
        SetTouchBelow(egg->Parent(), true);
        HintLoop(*it); // the next egg
        co_return;
    }
    PlaySound(particleSoundTask);
    if (itemEndParticle)
        itemEndParticle->Play();
    Tweens::Move(it->Object(), it->initPos, 0.3f);
    PlaySound(rightDis);
    co_await Wait(0.5);

    // The next item is brought in here without touch or a hint, because the controller takes over
    // right after.
    ++counter;
    if (Item* next = Current())
        Tweens::Move(next->Object(), next->itemToBringIn, 0.3f);
    PlaySound(rightAppear);
    co_await Wait(0.3);

    CakeMakingScript* controller = cakeMakingScript.Get();
    GameObject* parent = gameObject().Parent();
    // The parent's name tells which stage has ended: under kBatterParent the controller goes to
    // scene 3; under another parent, or none, to scene 5.
    if (parent && parent->Name() == kBatterParent) {
        if (controller)
            controller->MoveToScene3();
        Log::Info("scene 3 loaded");
    } else {
        if (controller)
            controller->MoveToScene5();
        Log::Info("scENE 5 loaded");
    }
}

namespace {

engine::Registration<Item> itemRegistration([](auto& r) {
    r.Field("nameOfItem", &Item::nameOfItem)
        .Field("item", &Item::item)
        .Field("itemToBringIn", &Item::itemToBringIn)
        .Field("ItemToPour", &Item::ItemToPour)
        .Field("rotateItem", &Item::rotateItem)
        .Field("DragObject", &Item::DragObject)
        .Field("LayerToShow", &Item::LayerToShow)
        .Field("scale", &Item::scale)
        .Field("count", &Item::count)
        .Field("pourCheck", &Item::pourCheck)
        .Field("colorCheck", &Item::colorCheck)
        .Field("DragObjectPosUp", &Item::DragObjectPosUp)
        .Field("DragObjectPosDown", &Item::DragObjectPosDown)
        .Field("DragObjectPosBreak", &Item::DragObjectPosBreak)
        .Field("ind", &Item::ind)
        .Field("pour", &Item::pour);
});

// Just the fields listed here are registered by name; working state such as eggCounter, choosing_
// and panelOut_ is left out and belongs to the running stage.
engine::Registration<Scene2GameManager> scene2GameManagerRegistration([](auto& r) {
    using S = Scene2GameManager;
    r.Field("itemClass", &S::itemClass)
        .Field("cakeMakingScript", &S::cakeMakingScript)
        .Field("counter", &S::counter)
        .Field("itemEndParticle", &S::itemEndParticle)
        .Field("eggSprite", &S::eggSprite)
        .Field("boundToMove", &S::boundToMove)
        .Field("colorPanel", &S::colorPanel)
        .Field("colorPanelIn", &S::colorPanelIn)
        .Field("colorPanelOut", &S::colorPanelOut)
        .Field("blendModes", &S::blendModes)
        .Field("rightAppear", &S::rightAppear)
        .Field("rightDis", &S::rightDis)
        .Field("colorBarAppear", &S::colorBarAppear)
        .Field("particleSoundTask", &S::particleSoundTask)
        .Field("eggHit", &S::eggHit)
        .Field("eggBreak", &S::eggBreak)
        .Field("unlock", &S::unlock);
    r.Op("ColorCream", &S::ColorCream)
        .Op("Pouring", &S::Pouring)
        .Op("PlateDrag", &S::PlateDrag)
        .Op("OnComplete", &S::OnComplete)
        .Op("EggBreak", &S::EggBreak);
    r.Check(KitchenChecks::Ingredients);
});

} // namespace
