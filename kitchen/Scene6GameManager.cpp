/*
 * Runs the cake stage from the empty table to the saved cake. BringIn slides the props in, two
 * knife strokes split the cake into layers, each layer then takes two rubbed coats and one
 * decoration, and the finished choices go into the preferences before the scene changes. step_ is
 * the gate: the input methods check it and move it on before starting a routine, so repeated
 * presses fall through. count is the number of finished cuts, cakeCount the layer being dressed,
 * and zeroOrOne1 its part: 0 and 1 are the coats, 2 the decoration. Each wait for the player also
 * registers a hint with StuckHint.
 */
#include "kitchen/Scene6GameManager.h"

#include <algorithm>
#include <string>

#include "ads/OrvaneAds.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "shared/Drag.h"
#include "shared/PlayHelpers.h"
#include "shared/StuckHint.h"
#include "shell/GameManager1.h"
#include "shell/PrefKeys.h"
#include "shell/Routing.h"

using namespace engine;

namespace {

constexpr Color kBlinkColour{0, 0, 0, 1};
constexpr float kBlinkSeconds = 0.5f;
constexpr float kDialogSeconds = 0.5f;
constexpr float kLayerDropSeconds = 0.5f;
constexpr float kDecorGrowSeconds = 0.3f;
// The pause between switching the tool's drag off and destroying it.
constexpr float kCoatSwitchOffWait = 0.1f;
constexpr float kSettleSeconds = 0.6f;
constexpr float kWobbleStrength = 0.1f;
constexpr float kWobbleSeconds = 0.3f;
constexpr float kHintLift = 1.2f;                      // hint arrows float this far above what they point at
constexpr float kHintBob = 0.5f;                       // and move this far to and fro
constexpr float kHintBobSeconds = 0.5f;                // each way
constexpr engine::Vec3 kDialogHintAt{3.75f, -3.0f, 0}; // beside the dialog's tick, pointing at it
// Measured from the panel's left edge, not from the button itself.
constexpr float kPanelHintGap = 0.8f;
constexpr float kLineHintX = 1.2f; // the knife hint's drag ends over the line's right half
constexpr float kKnifeHintSeconds =
    1.0f; // one stroke of it   // a finger pointing at a panel's button stands this far left of it
// OnComplete pays out a lock when its parent's name begins with this; the full name is also the
// preference key.
constexpr const char* kUnlockPrefix = "Button-";

Preferences& Prefs() {
    // Dereferenced without a check, so the engine must have its preferences set before this is
    // called.
    return *Engine::Get().prefs;
}

GameObject* Selected() {
    EventSystem* es = EventSystem::Current();
    return es ? es->currentSelectedGameObject() : nullptr;
}

// The lock of a cream colour button is the image of its second child; it is "shown" while it draws.
Image* LockImage(GameObject* button) {
    // A button with fewer than two children has no lock, and LockShown then reports it as open.
    if (!button || button->ChildCount() < 2)
        return nullptr;
    return button->Child(1)->Get<Image>();
}
bool LockShown(GameObject* button) {
    Image* lock = LockImage(button);
    return lock && lock->enabled() && lock->gameObject().ActiveInHierarchy();
}

// The buttons of a panel: the children of its first child.
GameObject* ButtonRow(const Handle<GameObject>& panel) {
    GameObject* p = panel.Get();
    return p && p->ChildCount() > 0 ? p->Child(0) : nullptr;
}

// The control a press landed on may be a picture inside the button: walk up to the row's direct child.
GameObject* ButtonOf(GameObject* pressed, GameObject* row) {
    // If a press selects a picture inside a button, the first pass finds the button as parent, not
    // the row; the second pass finds the row and returns the button. A null press returns null.
    for (GameObject* o = pressed; o; o = o->Parent())
        if (o->Parent() == row)
            return o;
    return nullptr;
}

} // namespace

// --- set-up -----------------------------------------------------------------------------------------------------

void Scene6GameManager::Awake() {
    // The rest poses are read here, before a slide or drag can change them. The knife goes back to
    // this place after the second cut, and the tool to its own after each coat.
    if (GameObject* k = knife.Get())
        knifeInitPos = k->Position();
    if (GameObject* t = tool.Get()) {
        toolRest_ = t->Position();
        toolRestEuler_ = t->LocalEuler();
    }
    // A missing layer still gets an entry, with scale 1, so that layerRest_ and cakeLayers keep
    // the same indices.
    for (auto& layer : cakeLayers)
        layerRest_.push_back(layer.Get() ? layer->LocalScale() : Vec3{1, 1, 1});
    ResetCreamData();
}

void Scene6GameManager::ResetCreamData() {
    World& world = Engine::Get().world;
    // The buttons are numbered from 1, and a button's object name is the same string as its
    // preference key.
    for (int n = 1; n <= kUnlockButtons; ++n) {
        std::string name = PrefKeys::UnlockButton(n);
        // OnComplete stores 1 when a lock pays out; another value leaves the button as the scene
        // has it.
        if (Prefs().GetInt(name) != 1)
            continue;
        GameObject* b = world.FindActive(name);
        if (!b)
            continue;
        // Zero scale is how OnComplete hides a paid lock too, so a button looks the same after a
        // reload as just after the reward.
        if (b->ChildCount() > 2)
            b->Child(2)->SetLocalScale({0, 0, 0});
        if (auto* button = b->Get<Button>())
            button->SetEnabled(true);
    }
}

void Scene6GameManager::Play(const Handle<SoundSource>& s) const {
    if (SoundSource* src = s.Get())
        src->Play();
}

// --- cutting ----------------------------------------------------------------------------------------------------

void Scene6GameManager::BringIn() {
    // The step changes before the routine starts, so a second call finds it no longer Idle and
    // cannot run the slides twice.
    if (step_ != Step::Idle)
        return;
    step_ = Step::BringingIn;
    StartRoutine(BringInWait());
}

// Brings the props in one after another: each slide is waited out before the next begins, so
// cutting opens after four times kSlide. A missing reference object sends its prop to the origin.
Routine Scene6GameManager::BringInWait() {
    Play(leftAppear);
    Tweens::Move(mat.Get(), matRef ? matRef->Position() : Vec3{}, kSlide);
    co_await Wait(kSlide);
    Play(rightAppear);
    Tweens::Move(stand.Get(), standRef ? standRef->Position() : Vec3{}, kSlide);
    co_await Wait(kSlide);
    Play(leftAppear);
    Tweens::Move(cake.Get(), cakeRef ? cakeRef->Position() : Vec3{}, kSlide);
    co_await Wait(kSlide);
    Play(rightAppear);
    Tweens::Move(knife.Get(), knifeRef ? knifeRef->Position() : Vec3{}, kSlide);
    co_await Wait(kSlide);
    // The step and the knife's input open together. MoveKnife turns a cut away in any other step,
    // and the drag would already have locked itself by then.
    step_ = Step::Cutting;
    if (GameObject* k = knife.Get()) {
        if (auto* drag = k->Get<CakeScene6Drag>())
            drag->SetEnabled(true);
        if (auto* area = k->Get<TouchArea>())
            area->SetEnabled(true);
    }
    BlinkLine(count);
    WaitForKnife();
}

void Scene6GameManager::ShowKnifeHint() {
    // PointAtButton turns this same object by 90 degrees, so the angle is put back before it
    // serves the knife again.
    if (GameObject* h = KnifeHint())
        h->SetLocalEuler({0, 0, 0});
    GameObject* k = knife.Get();
    GameObject* hint = KnifeHint();
    if (!hint || !k)
        return;
    // The earlier hint movement loops without end; left running, it would pull against the new
    // one.
    Tweens::Kill(hint);
    if (count < int(lines.size()) && lines[size_t(count)]) {
        // a finger dragging from the knife's handle down onto the blinking line, where the blade is laid
        Vec3 line = lines[size_t(count)]->Position();
        // The stroke starts from the knife's working place when there is one, so the path is the
        // same even if the knife has been left elsewhere. The finger is lifted by 0.6, half of
        // kHintLift.
        Vec3 from = knifeRef ? knifeRef->Position() : k->Position();
        hint->SetPosition({from.x, from.y + kHintLift * 0.5f, 0});
        Tweens::Move(hint, {line.x + kLineHintX, line.y + kHintLift * 0.5f, 0}, kKnifeHintSeconds)
            .Ease(Ease::Linear)
            .Loops(-1, LoopType::Restart);
    }
    hint->SetActive(true);
}

// Looks the hint up through the knife's drag and remembers the last one found. The panel hints
// share that object, so they depend on this memory once the drag no longer supplies one.
GameObject* Scene6GameManager::KnifeHint() const {
    GameObject* k = knife.Get();
    CakeScene6Drag* drag = k ? k->Get<CakeScene6Drag>() : nullptr;
    if (drag && drag->ind)
        knifeHint_ = drag->ind; // the knife's second draggable has none: the first one's stays the hint
    return knifeHint_.Get();
}

void Scene6GameManager::WaitForKnife() {
    // The callback may come long after this call, so it holds a handle and does nothing once the
    // manager is gone.
    StuckHint::Scene().Waiting(KnifeHint(), [self = Handle<Scene6GameManager>(this)] {
        if (self)
            self->ShowKnifeHint();
    });
}

void Scene6GameManager::PointAtButton(const Handle<GameObject>& panel, GameObject* button) {
    GameObject* hint = KnifeHint();
    if (!hint || !button || !panel)
        return;
    Tweens::Kill(hint);
    hint->SetLocalScale({1, 1, 1});
    // the panels are drawn over the kitchen: the finger comes from the panel's left, pointing at the button
    Vec3 in = sidePanelIn ? sidePanelIn->Position() : panel->Position();
    // Keeps the button's offset within the panel and applies it to the resting place. With the
    // panel at (10, 0), the button at (10.5, 2) and the resting place at (6, 1), this gives (6.5,
    // 3).
    Vec3 at = button->Position() - panel->Position() + in;
    auto* rect = panel->Get<RectSize>();
    // Half the panel's width, or 1.5 if it has no RectSize, and then the gap. For a resting x of 6
    // and a width of 2 this is 6 - 1 - 0.8 = 4.2, and the finger moves between 4.2 and 4.7.
    float left = in.x - (rect ? rect->size.x * 0.5f : 1.5f) - kPanelHintGap;
    hint->SetPosition({left, at.y, 0});
    hint->SetLocalEuler({0, 0, 90});
    hint->SetActive(true);
    Tweens::MoveX(hint, left + kHintBob, kHintBobSeconds).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
}

void Scene6GameManager::WaitForColour() {
    StuckHint::Scene().Waiting(KnifeHint(), [self = Handle<Scene6GameManager>(this)] {
        Scene6GameManager* m = self.Get();
        GameObject* row = m ? ButtonRow(m->sidePanel) : nullptr;
        if (!row)
            return;
        // Points at the first colour whose lock is not shown, since pressing a locked one leads to
        // the dialog instead of a coat. If all are locked, no finger appears.
        for (int i = 0; i < row->ChildCount(); ++i)
            if (!LockShown(row->Child(i))) {
                m->PointAtButton(m->sidePanel, row->Child(i));
                return;
            }
    });
}

void Scene6GameManager::WaitForDecoration() {
    StuckHint::Scene().Waiting(KnifeHint(), [self = Handle<Scene6GameManager>(this)] {
        Scene6GameManager* m = self.Get();
        GameObject* row = m ? ButtonRow(m->decorPanel) : nullptr;
        // Decorations are not checked for locks, so the first one in the row will do.
        if (row && row->ChildCount() > 0)
            m->PointAtButton(m->decorPanel, row->Child(0));
    });
}

void Scene6GameManager::WaitForRub() {
    // One handle is copied into both callbacks: the first shows the hand, the second reports how
    // far the rubbing has come.
    Handle<Scene6GameManager> self = this;
    StuckHint::Scene().Waiting(
        rubHint.Get(),
        [self] {
            Scene6GameManager* m = self.Get();
            GameObject* hint = m ? m->rubHint.Get() : nullptr;
            if (!hint)
                return;
            // a hand rubbing to and fro over the coat
            Tweens::Kill(hint);
            // Looked up when the hint appears, not when the wait begins. Without a coat the hand
            // rubs about the place where it already is.
            GameObject* coat = m->CurrentCoat();
            Vec3 at = coat ? coat->Position() : hint->Position();
            // The hand starts 0.5 left of the coat's centre and the tween below ends 0.5 right of
            // it, both 0.6 above.
            hint->SetPosition({at.x - kHintBob, at.y + kHintLift * 0.5f, 0});
            hint->SetActive(true);
            Tweens::MoveX(hint, at.x + kHintBob, kHintBobSeconds).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
        },
        [self] {
            Scene6GameManager* m = self.Get();
            GameObject* coat = m ? m->CurrentCoat() : nullptr;
            // The card is taken from the coat's first child; if the coat or card is missing the
            // progress reads as 0.
            ScratchCard* card = coat && coat->ChildCount() > 0 ? coat->Child(0)->Get<ScratchCard>() : nullptr;
            return card ? card->Progress() : 0.0f;
        });
}

void Scene6GameManager::BlinkLine(int i) {
    if (i < 0 || i >= int(lines.size()) || !lines[size_t(i)])
        return;
    // This blink has no end of its own. MoveKnifeWait kills it when the stroke is done.
    if (auto* sr = lines[size_t(i)]->Get<SpriteRenderer>())
        Tweens::ColorTo(sr, kBlinkColour, kBlinkSeconds).Loops(-1, LoopType::Yoyo);
}

// Called by the knife's drag the moment the knife enters the target. It shuts the knife's input
// and hands the rest of the cut to MoveKnifeWait.
void Scene6GameManager::MoveKnife() {
    StuckHint::Scene().Busy();
    // one cut at a time, and only the two the cake has lines for
    if (step_ != Step::Cutting || count >= int(targets.size()) || count >= 2)
        return;
    if (GameObject* k = knife.Get()) {
        if (auto* drag = k->Get<CakeScene6Drag>())
            drag->SetEnabled(false);
        if (auto* area = k->Get<TouchArea>())
            area->SetEnabled(false);
    }
    step_ = Step::BringingIn; // no press reaches the stage while the knife cuts
    StartRoutine(MoveKnifeWait());
}

// Slides a cut layer off to the left, then puts it straight over the bottom layer at kWaitingY.
// There it waits until DecorBFuncWait drops it onto the layer below.
void Scene6GameManager::SetAside(int layer) {
    if (layer >= int(cakeLayers.size()) || cakeLayers.empty())
        return;
    GameObject* l = cakeLayers[size_t(layer)].Get();
    GameObject* bottom = cakeLayers[0].Get();
    if (!l || !bottom)
        return;
    // The callback runs after the slide, so it holds handles and checks both before touching the
    // layers.
    Handle<GameObject> lh = l, bh = bottom;
    Tweens::MoveX(l, l->LocalPosition().x - kSetAsideX, kSlide).OnComplete([lh, bh] {
        if (lh && bh)
            lh->SetLocalPosition({bh->LocalPosition().x, kWaitingY, 0});
    });
}

Routine Scene6GameManager::MoveKnifeWait() {
    // Fixed at the start because count goes up before the routine ends; knifePos, order and lines
    // are all read with the index of this cut.
    const size_t cut = size_t(count);
    GameObject* k = knife.Get();
    co_await Wait(kSlide);
    if (cut < knifePos.size())
        Tweens::LocalMove(k, knifePos[cut], kSlide);
    co_await Wait(kSlide);
    SpriteRenderer* knifeSprite = k ? k->Get<SpriteRenderer>() : nullptr;
    // The knife takes this cut's own drawing order for the stroke and gets kKnifeRestOrder back
    // straight after it.
    if (knifeSprite && cut < order.size())
        knifeSprite->sortingOrder = order[cut];
    Play(knifeCut);
    if (k)
        Tweens::MoveX(k, k->Position().x - kStrokeLength, kStrokeSeconds);
    co_await Wait(kStrokeSeconds);
    if ((knifeSprite = k ? k->Get<SpriteRenderer>() : nullptr))
        knifeSprite->sortingOrder = kKnifeRestOrder;
    if (cut < lines.size() && lines[cut]) {
        // The blink must stop before the line is hidden, as it would otherwise go on colouring a
        // sprite nobody sees.
        Tweens::Kill(lines[cut].Get());
        if (auto* sr = lines[cut]->Get<SpriteRenderer>())
            sr->SetEnabled(false);
    }
    co_await Wait(kSlide);
    Tweens::Move(knife.Get(), knifeRef ? knifeRef->Position() : Vec3{}, kSlide);
    co_await Wait(kSlide);
    PrefKeys::Raise(Prefs(), PrefKeys::CreamCount);
    ++count;
    // The first cut ends here with the knife free again; the second falls through to putting the
    // knife away and opening the colours.
    if (count == 1) {
        // the second cut: the knife can be taken again
        if (GameObject* kn = knife.Get()) {
            if (auto* drag = kn->Get<CakeScene6Drag>()) {
                // Without its manager the drag leaves before it tests the target, so the second
                // cut could not start.
                drag->scene6GameManager = this;
                drag->SetEnabled(true);
            }
            if (auto* area = kn->Get<TouchArea>())
                area->SetEnabled(true);
        }
        BlinkLine(1);
        WaitForKnife();
        // The top layer, index 2, comes off after the first cut, and the middle one, index 1,
        // after the second. Layer 0 stays as the base.
        SetAside(2);
        step_ = Step::Cutting;
        co_return;
    }
    Tweens::Move(knife.Get(), knifeInitPos, kSlide);
    co_await Wait(kSlide);
    SetAside(1);
    co_await Wait(kSlide);
    // The locks are lifted before the panel moves, so it comes into view with the right colours
    // open.
    UnlockMadeCreams();
    Tweens::Move(sidePanel.Get(), sidePanelIn ? sidePanelIn->Position() : Vec3{}, kSlide);
    // Colours count as soon as the panel starts to slide, not when it arrives.
    step_ = Step::PickColour;
    WaitForColour();
}

void Scene6GameManager::UnlockMadeCreams() {
    GameObject* row = ButtonRow(sidePanel);
    int buttons = row ? row->ChildCount() : 0;
    for (const auto& [a, colour] : PrefKeys::MadeCreamColours(Prefs())) {
        // The colour is an index into the row, so with 6 buttons 0 to 5 are good and 6 is logged
        // and skipped. Without this test a stored colour beyond the row would ask for a child that
        // is not there.
        if (colour < 0 || colour >= buttons) {
            Log::Warning("Cream " + std::to_string(a) + " has colour " + std::to_string(colour) +
                         ", which the cream panel does not have; skipped");
            continue;
        }
        if (Image* lock = LockImage(row->Child(colour)))
            lock->SetEnabled(false);
    }
}

// --- cream coats ------------------------------------------------------------------------------------------------

GameObject* Scene6GameManager::CurrentCoat() const {
    // The coat is the child numbered zeroOrOne1 of the layer being dressed. With zeroOrOne1 at 2
    // the decoration is due, so there is no coat to return.
    if (cakeCount < 0 || cakeCount >= int(cakeLayers.size()) || zeroOrOne1 > 1)
        return nullptr;
    GameObject* layer = cakeLayers[size_t(cakeCount)].Get();
    return layer && layer->ChildCount() > zeroOrOne1 ? layer->Child(zeroOrOne1) : nullptr;
}

const GameObject* Scene6GameManager::CurrentSurface() const {
    // Outside Rubbing there is no surface to work on, even though CurrentCoat may already name the
    // next coat.
    return step_ == Step::Rubbing ? CurrentCoat() : nullptr;
}

std::optional<bool> Scene6GameManager::PaintsOn(const GameObject& surface) const {
    for (const auto& layer : cakeLayers)
        if (GameObject* l = layer.Get())
            for (int c = 0; c < 2 && c < l->ChildCount(); ++c)
                if (l->Child(c) == &surface)
                    return false; // a coat is rubbed on: its share still to rub runs down
    return std::nullopt;
}

// Records a choice both in choices_ and in the preferences. BakeCakeTotal does not rise until the
// cake is finished, so the key carries the number of the cake in progress, and a new attempt after
// leaving early writes over the same keys.
void Scene6GameManager::Store(int part, int value) {
    if (cakeCount < 0 || cakeCount >= kLayers || part < 0 || part >= kParts)
        return;
    choices_[cakeCount][part] = value;
    Prefs().SetInt(PrefKeys::BakeCake(cakeCount, part, Prefs().GetInt(PrefKeys::BakeCakeTotal)), value);
}

// Works out the pressed colour from the current selection. An open colour starts a coat; a locked
// one gives its answer and, while a colour is awaited, opens the dialog.
void Scene6GameManager::EnableInput() {
    GameObject* row = ButtonRow(sidePanel);
    GameObject* b = ButtonOf(Selected(), row);
    if (!b)
        return;
    if (LockShown(b)) {
        kitchen::LockedAnswer(b->Child(1));
        if (step_ == Step::PickColour) {
            // Set before the dialog opens, because MoreCreamPanelOn takes the colour of its cream
            // from this button.
            askedColour_ = b;
            MoreCreamPanelOn();
        }
        return;
    }
    // a colour counts only while the stage waits for one: a second press while it is applied does nothing
    if (step_ != Step::PickColour)
        return;
    // Set before the routine starts, so a second press is refused at once and CurrentSurface
    // begins to return the coat.
    step_ = Step::Rubbing;
    Play(tap);
    StuckHint::Scene().Busy();
    StartRoutine(EnableInputWait(b));
}

Routine Scene6GameManager::EnableInputWait(Handle<GameObject> b) {
    // The button's place in the row is the colour's number, so the pictures in CakeLayer1 and
    // CakeLayer2 must be in the same order as the buttons.
    int colour = b ? b->SiblingIndex() : 0;
    Tweens::Move(sidePanel.Get(), sidePanelOut ? sidePanelOut->Position() : Vec3{}, kSlide);
    Store(zeroOrOne1, colour);
    GameObject* coat = CurrentCoat();
    ScratchSurface* surface = coat ? coat->Get<ScratchSurface>() : nullptr;
    if (surface) {
        surface->inputEnabled = true;
        if (ScratchCard* card = surface->Card()) {
            // The surface and its card each have their own input switch, and both are turned on
            // here; MoveToNextWait turns both off.
            card->inputEnabled = true;
            card->gameObject().SetActive(true);
        }
        // The two coats have separate sets of pictures: part 0 uses CakeLayer1, part 1 uses
        // CakeLayer2.
        const std::vector<SpriteRef>& pictures = zeroOrOne1 == 0 ? CakeLayer1 : CakeLayer2;
        if (colour >= 0 && colour < int(pictures.size()))
            surface->SetSurfaceSprite(pictures[size_t(colour)]);
        else
            Log::Warning("No coat picture for colour " + std::to_string(colour));
    }
    if (GameObject* t = tool.Get()) {
        Tweens::MoveX(t, knifeRef ? knifeRef->Position().x : t->Position().x, kSlide);
        // The tool's second child takes the overlay colour of the button's first child, so the
        // tool carries the chosen cream. If either is missing the old tint stays.
        GameObject* tint = t->ChildCount() > 1 ? t->Child(1) : nullptr;
        GameObject* swatch = b && b->ChildCount() > 0 ? b->Child(0) : nullptr;
        OverlayColor* to = tint ? tint->Get<OverlayColor>() : nullptr;
        OverlayColor* from = swatch ? swatch->Get<OverlayColor>() : nullptr;
        if (to && from)
            to->SetOverlayColor(from->GetOverlayColor());
    }
    co_await Wait(kSlide);
    if (GameObject* t = tool.Get()) {
        // The touch area and the drag are added once the tool has slid in, so it cannot be grabbed
        // on the way. MoveToNextWait destroys them, and each coat starts with new ones.
        if (!t->Get<BoxArea>()) {
            auto* area = t->Add<BoxArea>();
            if (auto* sr = t->Get<SpriteRenderer>())
                area->size = sr->size;
        }
        Drag* drag = t->Get<Drag>();
        if (!drag)
            drag = t->Add<Drag>();
        drag->toolsRefIn = knifeRef;
        drag->rot = toolRot;
        drag->particleSystem = toolSparkles;
    }
    WaitForRub();
}

void Scene6GameManager::MoveToNext() {
    // A coat can be finished once: the step leaves Rubbing right away, so a repeated call does not
    // skip a part.
    if (step_ != Step::Rubbing)
        return;
    step_ = Step::BringingIn;
    StuckHint::Scene().Busy();
    StartRoutine(MoveToNextWait());
}

Routine Scene6GameManager::MoveToNextWait() {
    // The finished coat must be closed before zeroOrOne1 goes up, because CurrentCoat would then
    // return the next part or nothing.
    if (GameObject* coat = CurrentCoat())
        if (auto* surface = coat->Get<ScratchSurface>()) {
            surface->inputEnabled = false;
            if (ScratchCard* card = surface->Card())
                card->inputEnabled = false;
        }
    // From 0 to 1 means the second coat is next and the colours come back; from 1 to 2 means the
    // decorations come in.
    ++zeroOrOne1;
    if (GameObject* hint = rubHint.Get())
        hint->SetActive(false);
    GameObject* t = tool.Get();
    if (Drag* drag = t ? t->Get<Drag>() : nullptr) {
        // put the spatula down: no more following, sound or sparkles
        drag->SetEnabled(false);
        if (SoundSource* s = drag->audioSource.Get())
            s->Stop();
        if (ParticleEffect* fx = drag->particleSystem.Get())
            fx->Stop();
    }
    co_await Wait(kCoatSwitchOffWait);
    // Fetched again because the tool may have gone during the wait.
    if ((t = tool.Get())) {
        if (Drag* drag = t->Get<Drag>())
            Engine::Get().world.Destroy(drag);
        if (BoxArea* area = t->Get<BoxArea>())
            Engine::Get().world.Destroy(area);
        // back to its whole rest pose, whatever the return glide had reached
        Tweens::Kill(t);
        Tweens::Move(t, toolRest_, kSlide);
        Tweens::LocalRotate(t, toolRestEuler_, kSlide);
    }
    co_await Wait(kSlide);
    const bool decorate = zeroOrOne1 == 2;
    // Both panels use the same place, sidePanelIn, and one has slid out before the other is
    // brought in.
    Tweens::Move(decorate ? decorPanel.Get() : sidePanel.Get(), sidePanelIn ? sidePanelIn->Position() : Vec3{}, kSlide);
    step_ = decorate ? Step::PickDecoration : Step::PickColour;
    if (decorate)
        WaitForDecoration();
    else
        WaitForColour();
}

// --- decoration and saving --------------------------------------------------------------------------------------

void Scene6GameManager::DecorBFunc() {
    if (step_ != Step::PickDecoration)
        return;
    // the decoration is the one pressed, read now
    GameObject* b = ButtonOf(Selected(), ButtonRow(decorPanel));
    if (!b)
        return;
    // Leaves PickDecoration before the routine starts, so a second press cannot place another
    // decoration.
    step_ = Step::Placing;
    Play(tap);
    StuckHint::Scene().Busy();
    StartRoutine(DecorBFuncWait(b->SiblingIndex()));
}

Routine Scene6GameManager::DecorBFuncWait(int decoration) {
    Tweens::Move(decorPanel.Get(), sidePanelOut ? sidePanelOut->Position() : Vec3{}, kSlide);
    co_await Wait(kSlide);
    // zeroOrOne1 is 2 here, so the decoration is stored as the layer's third part and shown on its
    // third child below.
    Store(zeroOrOne1, decoration);
    if (cakeCount < int(cakeLayers.size()) && cakeLayers[size_t(cakeCount)]) {
        GameObject* layer = cakeLayers[size_t(cakeCount)].Get();
        if (layer->ChildCount() > zeroOrOne1) {
            GameObject* decor = layer->Child(zeroOrOne1);
            if (auto* sr = decor->Get<SpriteRenderer>()) {
                if (decoration >= 0 && decoration < int(decorLayer.size()))
                    sr->sprite = decorLayer[size_t(decoration)];
                else
                    Log::Warning("No decoration picture " + std::to_string(decoration));
            }
            Tweens::Scale(decor, 1, kDecorGrowSeconds).Ease(Ease::OutBack);
        }
    }
    Play(decorAppear);
    if (cakeCount == kLayers - 1)
        Play(cakeDone); // the last decoration: the cake is finished
    co_await Wait(kDecorGrowSeconds);
    // Moves on to the next layer, starting again at its first coat. After the last layer the test
    // below fails and the cake is saved.
    ++cakeCount;
    zeroOrOne1 = 0;
    if (cakeCount < kLayers && cakeCount < int(cakeLayers.size())) {
        Tweens::Move(sidePanel.Get(), sidePanelIn ? sidePanelIn->Position() : Vec3{}, kLayerDropSeconds);
        GameObject* next = cakeLayers[size_t(cakeCount)].Get();
        GameObject* below = cakeLayers[size_t(cakeCount - 1)].Get();
        if (next && below) {
            // Read while the waiting layer is still at rest, before its wobble can change the
            // scale.
            if (size_t(cakeCount) < layerRest_.size())
                layerRest_[size_t(cakeCount)] = next->LocalScale(); // the scale it wobbles about
            Vec3 p = below->LocalPosition();
            // The waiting layer drops from where SetAside left it to kLayerStep above the layer
            // below, in line with it.
            Tweens::LocalMove(next, {p.x, p.y + kLayerStep, 0}, kLayerDropSeconds);
        }
        co_await Wait(kLayerDropSeconds);
        // Done after the drop, when the next layer already sits on this one. The last layer has
        // nothing on top and keeps its full decoration.
        DecorationToRim(cakeCount - 1);
        // the colours are in: they take a press from now, while the layer wobbles
        step_ = Step::PickColour;
        WaitForColour();
        Play(cakeAppear);
        StartJellyEffect(next);
        co_return;
    }
    co_await Wait(kSettleSeconds);
    step_ = Step::Leaving;
    // the whole cake goes into the store in this one frame, its nine keys before the total that counts it, so
    // the saved file never holds a counted cake with a part missing
    const int number = Prefs().GetInt(PrefKeys::BakeCakeTotal);
    // choices_ holds what Store was given, so these are the same values under the same cake
    // number, written again together.
    for (int l = 0; l < kLayers; ++l)
        for (int p = 0; p < kParts; ++p)
            Prefs().SetInt(PrefKeys::BakeCake(l, p, number), choices_[l][p]);
    GameManager1::Instance().creamOrcake.clear();
    PrefKeys::Raise(Prefs(), PrefKeys::BakeCakeTotal);
    Routing::GoThroughLoading(Routing::ToDollCake);
}

void Scene6GameManager::DecorationToRim(int layer) {
    if (layer < 0 || layer >= kLayers || layer >= int(cakeLayers.size()) || !cakeLayers[size_t(layer)])
        return;
    GameObject* l = cakeLayers[size_t(layer)].Get();
    GameObject* decor = l->ChildCount() > 2 ? l->Child(2) : nullptr;
    auto* sr = decor ? decor->Get<SpriteRenderer>() : nullptr;
    // Part 2 of a layer's choices is its decoration; the number picks the rim picture here as it
    // picked the full one from decorLayer.
    const int chosen = choices_[layer][2];
    if (!sr || chosen < 0 || chosen >= int(decorRim.size()))
        return;
    sr->sprite = decorRim[size_t(chosen)];
    // Each layer up is drawn one step later: with decorRimOrder at 10, layer 0 gets 10 and layer 1
    // gets 11.
    sr->sortingOrder = decorRimOrder + layer;
}

// --- wobble -----------------------------------------------------------------------------------------------------

std::vector<Vec3> WobbleSteps(Vec3 rest, float s) {
    // Squash, stretch, then rest. For a rest scale of (1, 1, 1) and s of 0.1 the steps are (1.1,
    // 0.9, 1), (0.9, 1.1, 1) and (1, 1, 1). Depth keeps its scale.
    return {{rest.x + s, rest.y - s, rest.z}, {rest.x - s, rest.y + s, rest.z}, rest};
}

void Scene6GameManager::StartJellyEffect(GameObject* obj) {
    if (!obj)
        return;
    // The present scale serves for objects that are not cake layers; the loop replaces it for
    // those that are.
    Vec3 rest = obj->LocalScale();
    for (size_t i = 0; i < cakeLayers.size() && i < layerRest_.size(); ++i)
        if (cakeLayers[i].Get() == obj)
            rest = layerRest_[i]; // a layer wobbles about the scale it was made with, even mid-wobble
    StartRoutine(Wobble(obj, rest));
}

Routine Scene6GameManager::Wobble(Handle<GameObject> obj, Vec3 rest) {
    // Three steps of 0.3 seconds, 0.9 in all. The exact rest scale is set at the end, so no
    // rounding is left over from the tweens.
    for (Vec3 to : WobbleSteps(rest, kWobbleStrength)) {
        Tweens::ScaleXYZ(obj.Get(), to, kWobbleSeconds).Ease(Ease::OutQuad);
        co_await Wait(kWobbleSeconds);
    }
    if (obj)
        obj->SetLocalScale(rest);
}

// Plays the same three steps as one tween sequence in place of a routine, with strength and pace
// taken from the component's fields. The object's scale at the time of the call is what it returns
// to.
void JellyEffect::StartJellyEffect(GameObject* obj) {
    if (!obj)
        return;
    hasJellyEffectStarted = true;
    Handle<GameObject> h = obj;
    Vec3 rest = obj->LocalScale();
    auto steps = WobbleSteps(rest, jellyStrength);
    auto seq = Tweens::Sequence();
    for (Vec3 to : steps)
        seq.Append(Tweens::ScaleXYZ(obj, to, jellyDuration).Ease(Ease::OutQuad));
    seq.OnComplete([h, rest] {
        if (h)
            h->SetLocalScale(rest);
    });
}

// --- rewards and the more-cream dialog --------------------------------------------------------------------------

void Scene6GameManager::CreamRewardBtn() {
    // the lock that pays out is the one pressed now, whatever is selected when the video ends
    pendingLock_ = Selected();
    kitchen::LockedAnswer(pendingLock_.Get());
    Handle<Scene6GameManager> self = this;
    // The manager may be gone when the video calls back, so it is reached through a handle.
    OrvaneStudio::OrvaneAds::Instance().ShowRewardedVideo(0, [self] {
        if (Scene6GameManager* m = self.Get())
            m->OnComplete();
    });
}

void Scene6GameManager::OnComplete() {
    // When no lock is pending, as when this is called directly from the scene, the selected object
    // is used instead.
    GameObject* lock = pendingLock_.Get();
    if (!lock)
        lock = Selected();
    // Cleared before the checks, so a later call cannot pay for the same lock again, whether or
    // not this one succeeds.
    pendingLock_ = {};
    // only a lock of a reward-locked button ("Button-" + n) pays out
    if (!lock || !lock->Parent() || lock->Parent()->Name().rfind(kUnlockPrefix, 0) != 0)
        return;
    lock->SetLocalScale({0, 0, 0});
    GameObject* button = lock->Parent();
    if (auto* b = button->Get<Button>())
        b->SetEnabled(true);
    // The 1 under the button's name is what ResetCreamData looks for when the stage is next set
    // up.
    Prefs().SetInt(button->Name(), 1);
}

// Opens the dialog by growing its first child, the box, to full size. It can also be called from
// the scene; with no colour asked for, the cream in the box keeps the colour it has.
void Scene6GameManager::MoreCreamPanelOn() {
    GameObject* panel = MoreCreamPanel.Get();
    if (!panel)
        return;
    panel->SetActive(true);
    Play(moreCream);
    GameObject* box = panel->ChildCount() > 0 ? panel->Child(0) : nullptr;
    if (!box)
        return;
    Tweens::Scale(box, 1, kDialogSeconds).Ease(Ease::OutBack);
    // the bowl in the dialog holds the cream the child asked for: its colour says "this one, made?"
    GameObject* asked = askedColour_.Get();
    GameObject* swatch = asked && asked->ChildCount() > 0 ? asked->Child(0) : nullptr;
    GameObject* cream = box->Find("Cream");
    OverlayColor* from = swatch ? swatch->Get<OverlayColor>() : nullptr;
    if (OverlayColor* to = cream ? cream->Get<OverlayColor>() : nullptr; to && from)
        to->SetOverlayColor(from->GetOverlayColor());
    // a finger taps the tick: "yes, make it"; the cross is there to say no
    StuckHint::Scene().Busy();
    Handle<GameObject> hint(box->Find("Hint"));
    StuckHint::Scene().Waiting(hint.Get(), [hint] {
        GameObject* h = hint.Get();
        if (!h)
            return;
        Tweens::Kill(h);
        h->SetActive(true);
        h->SetLocalPosition(kDialogHintAt);
        // The finger moves between x 3.75 and 3.45, a shorter way than the other hints, to stay
        // beside the tick.
        Tweens::LocalMoveX(h, kDialogHintAt.x - kHintBob * 0.6f, kHintBobSeconds)
            .Ease(Ease::Linear)
            .Loops(-1, LoopType::Yoyo);
    });
}

void Scene6GameManager::MoreCreamPanelOFF() {
    GameObject* panel = MoreCreamPanel.Get();
    if (!panel)
        return;
    Play(moreCream);
    StuckHint::Scene().Busy();
    if (GameObject* hint = panel->ChildCount() > 0 ? panel->Child(0)->Find("Hint") : nullptr)
        hint->SetActive(false);
    // back to choosing a colour, with its hint
    if (step_ == Step::PickColour)
        WaitForColour();
    Handle<GameObject> p = panel;
    if (panel->ChildCount() > 0)
        Tweens::Scale(panel->Child(0), 0, kDialogSeconds).Ease(Ease::OutBack).OnComplete([p] {
            if (p)
                p->SetActive(false);
        });
    else
        panel->SetActive(false);
}

void Scene6GameManager::MoreCreamPanelYes() {
    // Leaving happens once: a second press, or one after the finished cake has begun to leave,
    // does nothing.
    if (leaving_ || step_ == Step::Leaving)
        return;
    leaving_ = true;
    step_ = Step::Leaving;
    StuckHint::Scene().Busy();
    GameManager1::Instance().creamOrcake = "cream";
    Routing::GoThroughLoading(Routing::ToKitchen);
}

// --- knife draggable --------------------------------------------------------------------------------------------

void CakeScene6Drag::Awake() {
    // A second finger would give the drag two points to follow, so the input is limited to one
    // touch.
    Engine::Get().input.multiTouchEnabled = false;
}

void CakeScene6Drag::OnEnable() {
    // MoveKnife switches this component off and MoveKnifeWait switches it on again after the first
    // cut. Clearing the flag here is what lets the knife be dragged a second time.
    cutting_ = false;
}

void CakeScene6Drag::OnPointerDown() {
    if (cutting_)
        return;
    GameObject& k = gameObject();
    Tweens::Kill(&k); // a press during the glide home takes the knife where it is
    // Keeps the knife from jumping under the finger. With the knife at x 2 and the press at x 3
    // the offset is -1, so moving the pointer to 3.5 puts the knife at 2.5.
    offset = k.Position() - Engine::Get().input.PointerWorldPoint();
    ActionDownEvent();
    if (GameObject* hint = ind.Get())
        hint->SetActive(false);
}

void CakeScene6Drag::OnPointerDrag() {
    if (cutting_)
        return;
    GameObject& k = gameObject();
    Vec3 p = Engine::Get().input.PointerWorldPoint() + offset;
    // the whole knife stays in sight, its handle too
    if (Camera* cam = Camera::Main())
        if (auto* sr = k.Get<SpriteRenderer>()) {
            WorldRect view = cam->ViewRect();
            const float half = sr->size.x * 0.5f;
            // std::clamp needs its lower bound to be no greater than the upper, so a view narrower
            // than the knife is left alone. For a view from -5 to 5 and a knife 4 wide, x stays
            // between -3 and 3.
            if (view.Width() > 2 * half)
                p.x = std::clamp(p.x, view.left + half, view.right - half);
        }
    k.SetPosition(p);
    ActionMoveEvent();
    Scene6GameManager* stage = scene6GameManager.Get();
    // count picks the target of the next cut; with no target left the knife can be moved but
    // starts nothing.
    if (!stage || stage->count >= int(stage->targets.size()))
        return;
    GameObject* target = stage->targets[size_t(stage->count)].Get();
    SpriteRenderer* zone = target ? target->Get<SpriteRenderer>() : nullptr;
    if (!zone)
        return;
    Bounds b = zone->WorldBounds();
    p = k.Position();
    // The knife's position must lie strictly inside the target's bounds; an overlap of the two
    // pictures is not enough.
    if (p.x > b.center.x - b.extents.x && p.x < b.center.x + b.extents.x && p.y > b.center.y - b.extents.y &&
        p.y < b.center.y + b.extents.y) {
        cutting_ = true; // the stage takes the knife from here; no release follows
        stage->MoveKnife();
    }
}

// A release without a cut sends the knife back to its working place, and its hint appears when it
// gets there. After a cut has begun the stage moves the knife, so this does nothing.
void CakeScene6Drag::OnPointerUp() {
    if (cutting_)
        return;
    ActionUpEvent();
    Scene6GameManager* stage = scene6GameManager.Get();
    GameObject* home = stage ? stage->knifeRef.Get() : nullptr;
    if (!home)
        return;
    Handle<GameObject> hint = ind;
    Tweens::Move(&gameObject(), home->Position(), Scene6GameManager::kSlide).OnComplete([hint] {
        if (hint)
            hint->SetActive(true);
    });
}

// --- scene files ------------------------------------------------------------------------------------------------

namespace {
Registration<Scene6GameManager> scene6([](auto& r) {
    using M = Scene6GameManager;
    // Each string is the name a scene file uses for the field, so changing one here means changing
    // the scene files as well.
    r.Field("mat", &M::mat)
        .Field("matRef", &M::matRef)
        .Field("stand", &M::stand)
        .Field("standRef", &M::standRef)
        .Field("cake", &M::cake)
        .Field("cakeRef", &M::cakeRef)
        .Field("knife", &M::knife)
        .Field("knifeRef", &M::knifeRef)
        .Field("tool", &M::tool)
        .Field("sidePanelIn", &M::sidePanelIn)
        .Field("sidePanelOut", &M::sidePanelOut)
        .Field("sidePanel", &M::sidePanel)
        .Field("cakeLayers", &M::cakeLayers)
        .Field("decorPanel", &M::decorPanel)
        .Field("targets", &M::targets)
        .Field("lines", &M::lines)
        .Field("knifePos", &M::knifePos)
        .Field("order", &M::order)
        .Field("CakeLayer1", &M::CakeLayer1)
        .Field("CakeLayer2", &M::CakeLayer2)
        .Field("decorLayer", &M::decorLayer)
        .Field("decorRim", &M::decorRim)
        .Field("decorRimOrder", &M::decorRimOrder)
        .Field("MoreCreamPanel", &M::MoreCreamPanel)
        .Field("rightAppear", &M::rightAppear)
        .Field("leftAppear", &M::leftAppear)
        .Field("knifeCut", &M::knifeCut)
        .Field("cakeAppear", &M::cakeAppear)
        .Field("decorAppear", &M::decorAppear)
        .Field("moreCream", &M::moreCream)
        .Field("cakeDone", &M::cakeDone)
        .Field("tap", &M::tap)
        .Field("toolRot", &M::toolRot)
        .Field("toolSparkles", &M::toolSparkles)
        .Field("rubHint", &M::rubHint);
    // These methods can be called by name from the scene, so they may arrive at any time; those
    // that move the stage forward check step_ themselves.
    r.Op("BringIn", &M::BringIn)
        .Op("MoveKnife", &M::MoveKnife)
        .Op("EnableInput", &M::EnableInput)
        .Op("MoveToNext", &M::MoveToNext)
        .Op("DecorBFunc", &M::DecorBFunc)
        .Op("ResetCreamData", &M::ResetCreamData)
        .Op("CreamRewardBtn", &M::CreamRewardBtn)
        .Op("OnComplete", &M::OnComplete)
        .Op("MoreCreamPanelOn", &M::MoreCreamPanelOn)
        .Op("MoreCreamPanelOFF", &M::MoreCreamPanelOFF)
        .Op("MoreCreamPanelYes", &M::MoreCreamPanelYes)
        .Op("StartJellyEffect", &M::StartJellyEffect);
});

Registration<CakeScene6Drag> knifeDrag([](auto& r) {
    // OnPointerDrag needs scene6GameManager to find its target, while ind is optional and is
    // checked before each use.
    r.Field("scene6GameManager", &CakeScene6Drag::scene6GameManager).Field("ind", &CakeScene6Drag::ind);
});

Registration<JellyEffect> jelly([](auto& r) {
    // Duration is the time of one step, so a whole wobble lasts three times as long; strength is
    // the amount added to and taken from the scale.
    r.Field("jellyDuration", &JellyEffect::jellyDuration)
        .Field("jellyStrength", &JellyEffect::jellyStrength)
        .Op("StartJellyEffect", &JellyEffect::StartJellyEffect);
});
} // namespace
