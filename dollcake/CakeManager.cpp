/*
 * Runs one visit, from the first surface to the doll seated on a cake. scratchObjectCounter picks
 * the group and the group's tempCount the step in it; each finished surface advances them through
 * MoveToNext, and a painting step waits for a colour. When the groups are used up, accessoryCount
 * walks the row of buttons, and Celebrate follows the last one. Choosing a cake then starts the
 * presentation behind a loading cover. Routines do the timed parts, while flags such as
 * stepRunning_, tapsInPlay_, finished_ and cakeChosen_ turn away input that comes early or twice.
 */
#include "dollcake/CakeManager.h"

#include <algorithm>
#include <string>

#include "ads/OrvaneAds.h"
#include "dollcake/Accessories.h"
#include "dollcake/CakeSaving.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchArea.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "shared/Drag.h"
#include "shared/StuckHint.h"
#include "shell/PrefKeys.h"
#include "shell/Routing.h"

using namespace engine;
using OrvaneStudio::OrvaneAds;

namespace {

// how the tools and panels move
constexpr float kToolMoveSeconds = 0.5f;
constexpr float kPanelSeconds = 0.5f;
// SidePanelIn waits 1.2 s after starting each scroll; that wait has to stay longer than this, or
// the second scroll would start while the first still runs.
constexpr float kScrollSeconds = 1.0f;
constexpr float kAccessorySlideSeconds = 0.5f;

// the presentation: the doll steps aside, the cake comes in big, the doll sits on it
constexpr Vec3 kDollAside{13.8f, 0.95f, 0};
constexpr float kDollAsideSeconds = 0.2f;
constexpr float kCakeScale = 2.0f;
constexpr Vec3 kCakePlace{-0.22f, -7.75f, 0};
constexpr float kDollOnCakeScale = 0.7f;
constexpr Vec3 kDollOverCake{-0.16f, 0.95f, 0};
constexpr float kDollSeatedScale = 0.6f;
// This place is relative to the cake, since the doll is the cake's child by then, whereas
// kDollOverCake is used before the parenting. The seated scale is local too: 0.6 under a cake of
// scale 2 comes to 1.2.
constexpr Vec3 kDollSeatedLocal{0, 4.35f, 0};

// the loading overlay
constexpr float kFillSeconds = 3.0f;
constexpr int kMrecPlacement = 0;
constexpr int kInterstitialPlacement = 1;
constexpr int kTapRefillPlacement = 0;

// a saved-cake count read from the preferences is trusted up to this many buttons
constexpr int kMostCakeButtons = 500;
// MoveToLevel still adds one at this value, so the highest count it writes is 8.
constexpr int kLastCountedCake = 7;
// the hint arrow's tip sits just above what it points at
constexpr float kHintAbove = 2.0f;

// An unset handle gives the origin, so a move towards a missing marker still runs and ends at
// zero.
Vec3 PositionOf(const Handle<GameObject>& h) {
    return h ? h->Position() : Vec3{};
}

void SetShown(GameObject* obj, bool on) {
    if (obj)
        obj->SetActive(on);
}

void Play(const Handle<SoundSource>& s) {
    if (s)
        s->Play();
}

} // namespace

// --- lookups ---------------------------------------------------------------------------------------------------

ScratchObjectsData* CakeManager::EntryAt(int index) const {
    // Null stands for both an index outside the list and an empty slot. Callers rely on this when
    // they look past the last group, as the colour buttons do for the print two groups on.
    if (index < 0 || index >= int(scratchObjectsData.size()))
        return nullptr;
    return scratchObjectsData[size_t(index)].Get();
}

// Surface, tool and marker of a step share the index tempCount. Raising it switches all three
// lookups at once, so work on the old step has to be done first.
GameObject* CakeManager::CurrentObject() const {
    ScratchObjectsData* e = CurrentEntry();
    return e ? e->ObjectAt(e->tempCount) : nullptr;
}

GameObject* CakeManager::CurrentTool() const {
    ScratchObjectsData* e = CurrentEntry();
    return e ? e->ToolAt(e->tempCount) : nullptr;
}

GameObject* CakeManager::CurrentInd() const {
    ScratchObjectsData* e = CurrentEntry();
    return e ? e->IndAt(e->tempCount) : nullptr;
}

// Null once accessoryCount has passed the end of the row, so no button can match as the one in
// play after that.
AccessoryScript* CakeManager::AccessoryInPlay() const {
    if (accessoryCount < 0 || accessoryCount >= int(Buttons.size()))
        return nullptr;
    GameObject* b = Buttons[size_t(accessoryCount)].Get();
    return b ? b->Get<AccessoryScript>() : nullptr;
}

// --- start -----------------------------------------------------------------------------------------------------

void CakeManager::Awake() {
    BuildCakeChoice();
}

void CakeManager::Start() {
    StartRoutine(StartSequence());
}

void CakeManager::BuildCakeChoice() {
    if (!Instantiated || !Parent)
        return;
    // A negative stored total is treated as zero, which leads to the single ready-made cake below.
    const int total = std::max(engine::Engine::Get().prefs->GetInt(PrefKeys::BakeCakeTotal), 0);
    // a child who skipped the kitchen on a first run still gets a cake: the level's own
    bool ready = total == 0;
    // past the most buttons the row holds, the newest cakes
    int buttons = ready ? 1 : std::min(total, kMostCakeButtons);
    // With 620 cakes stored, 500 buttons are made and firstCake is 120, so button 0 shows cake 120
    // and the last one cake 619.
    const int firstCake = ready ? 0 : total - buttons;
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = engine::Engine::Get().world.Clone(*Instantiated, Parent.Get());
        if (!b)
            continue;
        b->SetName("Cake" + std::to_string(i));
        b->SetActive(true);
        // the pictures are read again now that the button knows its cake
        int k = 0;
        // k runs on across the tiers and counts each picture slot, with or without a CakeSaving.
        // If the first tier has 3 children, the second tier's first child reads readyCake[3].
        for (int t = 0; t < b->ChildCount(); ++t) {
            GameObject* tier = b->Child(t);
            for (int s = 0; tier && s < tier->ChildCount(); ++s, ++k)
                if (auto* saving = tier->Child(s)->Get<CakeSaving>()) {
                    // The cake number, and for the ready cake its fixedIndex too, must be in place
                    // before Apply() picks the picture.
                    saving->cakeNumber = firstCake + i;
                    if (ready)
                        saving->fixedIndex = k < int(readyCake.size()) ? readyCake[size_t(k)] : 0;
                    saving->Apply();
                }
        }
        b->SetActive(true);
        // The listener brings its own button along, so it does not depend on the event system's
        // selection as AssignCake does. Handles are captured because the click comes later, when
        // either object may be gone.
        if (auto* button = b->Get<Button>())
            button->onClick.AddListener([self = Handle<CakeManager>(this), h = Handle<GameObject>(b)] {
                if (self && h)
                    self->AssignCakeFrom(h.Get());
            });
    }
    // The layout goes through the children of the strip, so it has to follow the cloning. The
    // scroll position is set after it because the layout changes the strip's width.
    LayOutCakeChoice(buttons);
    if (GameObject* grand = Parent->Parent() ? Parent->Parent()->Parent() : nullptr)
        if (auto* view = grand->Get<ScrollView>())
            view->SetHorizontalNormalizedPosition(0);
}

void CakeManager::LayOutCakeChoice(int buttons) {
    GameObject* content = Parent.Get();
    GameObject* viewport = content ? content->Parent() : nullptr;
    RectSize* window = viewport ? viewport->Get<RectSize>() : nullptr;
    // BuildCakeChoice has already checked Parent; content is dereferenced here on that condition,
    // so another caller would have to check it too.
    RectSize* strip = content->Get<RectSize>();
    if (!window || !strip || buttons <= 0)
        return;
    const float view = window->size.x;
    const float row = float(buttons - 1) * cakeButtonSpacing;
    // The extra spacing allows half a gap outside each end button. With a spacing of 300, two
    // buttons need 600 and stay still in a window of 800; three need 900 and scroll.
    const bool scrolls = row + cakeButtonSpacing > view;
    // a scrolling strip has half a window before its first cake and after its last, so that at the view's
    // position k / (n - 1) cake k stands in the middle: the carousel's stops are the cakes
    strip->size.x = scrolls ? row + view : view;
    // Positions count from the strip's middle. Five buttons at spacing 300 in a window of 800 make
    // a strip of 2000 and start at -1000 + 400 = -600, so they stand at -600, -300, 0, 300 and
    // 600. Two buttons that do not scroll stand at -150 and 150.
    const float first = scrolls ? -strip->size.x / 2 + view / 2 : -row / 2;
    for (int i = 0; i < content->ChildCount(); ++i)
        if (GameObject* b = content->Child(i)) {
            Vec3 p = b->LocalPosition();
            p.x = first + float(i) * cakeButtonSpacing;
            b->SetLocalPosition(p);
        }
    if (GameObject* carousel = cakeCarousel.Get())
        carousel->SetActive(scrolls);
}

Routine CakeManager::StartSequence() {
    totalTaps = kTapsPerAccessory;
    int n = int(scratchObjectsData.size());
    // The last group is left out of the count because it only carries colour. With 4 groups this
    // is 3, and groups 0 to 2 are played.
    scratchObjectMax = n - 1;
    ShowTapsLeft();
    if (n == 0) {
        MoveToAccessory();
        co_return;
    }
    // the first group always starts with its tool, whatever its kind: no colour panel for it
    ShowInd(CurrentEntry(), CurrentEntry() ? CurrentEntry()->tempCount : 0, true);
    ToolMoveAndInd(toolsRefIn.Get(), true);
    // As long as the tool's slide, so the surface starts to take input when the tool has arrived.
    co_await Wait(0.5);
    InputEnabled(true);
}

// --- tools and surfaces ----------------------------------------------------------------------------------------

void CakeManager::ShowInd(ScratchObjectsData* entry, int index, bool on) {
    // Switching on does not show the marker here; it hands StuckHint a callback that does.
    // Switching off hides the marker at once and reports Busy so that the pending hint goes too.
    GameObject* ind = entry ? entry->IndAt(index) : nullptr;
    if (!on) {
        SetShown(ind, false);
        StuckHint::Scene().Busy();
        return;
    }
    // the surface's hint, and again whenever the rubbing stalls
    Handle<GameObject> marker(ind);
    // The callbacks outlast this call, so they hold handles and look the objects up when they run.
    Handle<CakeManager> self(this);
    StuckHint::Scene().Waiting(
        ind, [marker] { SetShown(marker.Get(), true); },
        [self] {
            // Progress is read from whatever surface is current at the time of asking, not from
            // the entry passed in. A surface without a card reports 0.
            GameObject* s = self ? self->CurrentObject() : nullptr;
            auto* card = s && s->ChildCount() > 0 ? s->Child(0)->Get<ScratchCard>() : nullptr;
            return card ? card->Progress() : 0.0f;
        });
}

// A Drag is added the first time a tool is switched on; switching off a tool that has none adds
// nothing. The touch area follows the same switch, so a tool put away cannot be picked up.
void CakeManager::SetDragging(GameObject* tool, bool on) {
    if (!tool)
        return;
    Drag* drag = tool->Get<Drag>();
    if (!drag && on) {
        drag = tool->Add<Drag>();
        drag->toolsRefIn = toolsRefIn;
    }
    if (drag)
        drag->SetEnabled(on);
    if (auto* area = tool->Get<TouchArea>())
        area->SetEnabled(on);
}

// Moves the current tool and sets its dragging; the marker is left to ShowInd. Without a target
// the tool stays where it is, but dragging is still switched. To put an old tool away, call this
// before tempCount or the group changes.
void CakeManager::ToolMoveAndInd(GameObject* target, bool dragCheck) {
    GameObject* tool = CurrentTool();
    if (!tool)
        return;
    if (target)
        Tweens::Move(tool, target->Position(), kToolMoveSeconds);
    SetDragging(tool, dragCheck);
}

// A surface can take input in two places, on the object itself and on the card that is its first
// child, and both must agree. Whichever is absent is skipped.
void CakeManager::InputEnabled(bool on) {
    GameObject* obj = CurrentObject();
    if (!obj)
        return;
    if (auto* surface = obj->Get<ScratchSurface>())
        surface->inputEnabled = on;
    if (GameObject* card = obj->Child(0))
        if (auto* c = card->Get<ScratchCard>())
            c->inputEnabled = on;
}

// The null check matters in its own right: CurrentObject() can be null as well, and two nulls
// would compare equal and start a step.
void CakeManager::SurfaceDone(GameObject* surface) {
    // a surface that is not the one being worked never moves the steps on
    if (!surface || surface != CurrentObject() || choosingColour_)
        return;
    MoveToNext();
}

// There are three answers: true for a surface in an Overlay group, false for one in another kind
// of group, and no value for one in no group. Testing the optional itself only tells whether the
// surface was found.
std::optional<bool> CakeManager::PaintsOn(const GameObject& surface) const {
    for (const auto& group : scratchObjectsData)
        if (const ScratchObjectsData* g = group.Get())
            for (const auto& o : g->scratchObjects)
                if (o.Get() == &surface)
                    return g->scratchObjectsType == ScratchObjectsType::Overlay;
    return std::nullopt;
}

void CakeManager::MoveToNext() {
    // one step at a time: a second report while a step runs would skip a surface
    if (stepRunning_ || !CurrentEntry() || finished_)
        return;
    // Set before the routine starts, so a second report is turned away from this moment on.
    stepRunning_ = true;
    StartRoutine(MoveToNextRoutine());
}

// Puts the finished step away, raises tempCount, and then goes on to the next surface of the
// group, to the next group or to the accessories. The raw entry pointer serves up to the first
// wait; after it the handle is checked instead.
Routine CakeManager::MoveToNextRoutine() {
    ScratchObjectsData* entry = CurrentEntry();
    Handle<ScratchObjectsData> e = entry;
    GameObject* tool = CurrentTool();
    Handle<GameObject> toolHandle = tool;

    // These three calls find their objects through the current step, so they must run before
    // tempCount rises; afterwards they would act on the next step's tool, marker and surface.
    ToolMoveAndInd(toolsRefOut.Get(), false);
    ShowInd(entry, entry->tempCount, false);
    InputEnabled(false);
    if (Drag* drag = tool ? tool->Get<Drag>() : nullptr) {
        if (drag->particleSystem)
            drag->particleSystem->Stop();
        tool->SetEuler(drag->rotOrig);
        if (drag->audioSource)
            drag->audioSource->Stop();
    }
    co_await Wait(0.1);

    // the tool stays put away, its Drag switched off (a later step may use it again)
    if (toolHandle)
        SetDragging(toolHandle.Get(), false);
    if (e) {
        e->tempCount += 1;
        // Together with the 0.1 s above this outlasts the tool's 0.5 s slide out, so a tool that
        // serves two steps running is not called back while it is still leaving.
        co_await Wait(0.5);
    }
    // the step is over: from here on a finished surface may start the next one
    stepRunning_ = false;
    if (!e)
        co_return;

    // In a group of 3, tempCount 1 and 2 stay in the group and 3 moves on. A Painting step gets
    // its tool and input from the colour button's routine, not from here.
    if (e->tempCount < e->Count()) {
        if (e->scratchObjectsType != ScratchObjectsType::Painting) {
            ShowInd(e.Get(), e->tempCount, true);
            ToolMoveAndInd(toolsRefIn.Get(), true);
            InputEnabled(true);
        } else {
            if (ScratchObjectsData* first = EntryAt(0))
                SetShown(first->ObjectAt(0), false);
            StartRoutine(SidePanelIn());
        }
        co_return;
    }

    // Taken before the counter moves, because the Overlay branch below needs the finished group's
    // length to find the object at its last index.
    int finishedLength = e->Count();
    scratchObjectCounter += 1;
    if (scratchObjectCounter >= scratchObjectMax) {
        MoveToAccessory();
        // the rubbing is over: every surface goes (the last group never plays; it only carries colour)
        for (auto& group : scratchObjectsData)
            if (group)
                for (auto& obj : group->scratchObjects)
                    if (obj)
                        engine::Engine::Get().world.Destroy(obj.Get());
        co_return;
    }
    ScratchObjectsData* next = CurrentEntry();
    if (!next)
        co_return;
    // Hiding comes before showing: if both objects have the same parent, it ends up shown.
    if (next->scratchObjectsType == ScratchObjectsType::Overlay) {
        if (GameObject* o = next->ObjectAt(finishedLength - 1))
            SetShown(o->Parent(), false);
        if (GameObject* o = next->ObjectAt(next->tempCount))
            SetShown(o->Parent(), true);
        SetShown(overlays.Get(), true);
    }
    if (next->scratchObjectsType == ScratchObjectsType::Painting) {
        StartRoutine(SidePanelIn());
        co_return;
    }
    ToolMoveAndInd(toolsRefIn.Get(), true);
    InputEnabled(true);
    ShowInd(next, next->tempCount, true);
}

// The colour may be taken at any time after the start; the scrolling does not wait for it and is
// not stopped by it. Each wait is a little longer than the movement before it, and the view is
// looked up again after each one.
Routine CakeManager::SidePanelIn() {
    // the colours come in and scroll down and back up once, so the child sees them all; the finger taps one
    choosingColour_ = true;
    PointAtColours(colourHint.Get());
    Tweens::Move(sidePanel.Get(), PositionOf(sidePanelIn), kPanelSeconds);
    co_await Wait(0.6);
    ScrollView* view = sidePanel ? sidePanel->Get<ScrollView>() : nullptr;
    Tweens::ScrollVertical(view, 0.0f, kScrollSeconds);
    co_await Wait(1.2);
    view = sidePanel ? sidePanel->Get<ScrollView>() : nullptr;
    Tweens::ScrollVertical(view, 1.0f, kScrollSeconds);
    co_await Wait(1.2);
}

// Testing and clearing in one call lets a single press through for each time the panel comes in.
// The same flag keeps SurfaceDone from moving on while the colours are open.
bool CakeManager::TakeColourChoice() {
    if (!choosingColour_)
        return false;
    choosingColour_ = false;
    StuckHint::Scene().Busy(); // the colour's finger goes; the brush's rubbing hand comes with the brush
    return true;
}

void CakeManager::ShowSurfaceHint(ScratchObjectsData* entry) {
    if (entry)
        ShowInd(entry, entry->tempCount, true);
}

// This arms the flag that TakeAccessoryColour clears. Without it a press on an accessory colour
// does nothing.
void CakeManager::AwaitAccessoryColour() {
    accessoryColourPending_ = true;
    PointAtColours(accessoryColourHint.Get());
}

void CakeManager::PointAtColours(GameObject* finger) {
    if (!finger)
        return;
    Handle<GameObject> hint(finger);
    StuckHint::Scene().Waiting(finger, [hint] {
        if (hint)
            hint->SetActive(true);
    });
}

// --- accessories -----------------------------------------------------------------------------------------------

void CakeManager::MoveToAccessory() {
    if (accessoryCount < 0 || accessoryCount >= int(Buttons.size())) {
        // no button left (the row ended on a tap accessory): the doll is finished
        Celebrate();
        return;
    }
    Tweens::Move(Buttons[size_t(accessoryCount)].Get(), PositionOf(accessoryIn), kAccessorySlideSeconds);
    Play(rightAppear);
    // The finger aims at the place the button slides to, because the button itself is still on its
    // way.
    PointAt(accessoryIn.Get());
}

// Null hides the finger and ends the waiting. Otherwise the target's position is read when the
// hint appears, not now, so a target that has moved in between is still met.
void CakeManager::PointAt(GameObject* target) {
    if (!accessoryHint)
        return;
    if (!target) {
        accessoryHint->SetActive(false);
        StuckHint::Scene().Busy();
        return;
    }
    // the finger over what to tap next, and again whenever the child is stuck
    Handle<GameObject> hint = accessoryHint, at(target);
    StuckHint::Scene().Waiting(accessoryHint.Get(), [hint, at] {
        if (!hint || !at)
            return;
        Vec3 p = at->Position();
        hint->SetPosition({p.x, p.y + kHintAbove, p.z});
        hint->SetActive(true);
    });
}

void CakeManager::ShowTapsLeft() {
    if (!tapsLeft)
        return;
    // Children 1 and 2 both show the same number; child 0 is left alone.
    for (int i : {1, 2})
        if (GameObject* c = tapsLeft->Child(i))
            if (auto* t = c->Get<Text>())
                t->SetText(std::to_string(totalTaps));
}

void CakeManager::SetSpawners(bool on) {
    if (!overlays)
        return;
    for (int i = 0; i < overlays->ChildCount(); ++i)
        if (GameObject* c = overlays->Child(i))
            if (auto* s = c->Get<InstantiateOnVisibleArea>())
                s->SetEnabled(on);
}

// The flag lets Next() act and stops accessory presses until the stamps are done. accessoryCount
// stays put meanwhile, so AccessoryInPlay still gives the stamps their colours.
void CakeManager::BeginTaps() {
    tapsInPlay_ = true;
    SetShown(tapsLeft.Get(), true);
    // the dress parts take the stamps even if no print step showed them
    SetShown(overlays.Get(), true);
    SetSpawners(true);
    PointAtDress();
}

void CakeManager::PointAtDress() {
    // the child taps the dress: the hint shows where
    PointAt(overlays ? overlays->Child(overlays->ChildCount() - 1) : nullptr);
}

// Without stamps in play the press is ignored, so a second press on the done button cannot skip an
// accessory.
void CakeManager::Next() {
    if (!tapsInPlay_)
        return;
    tapsInPlay_ = false;
    // This one counts tap accessories only, while accessoryCount counts them all. In a row of
    // Simple, Tap, Tap the third button has accessoryCount 2 but tapObjectcount 1, and so uses
    // stamp template 1.
    tapObjectcount += 1;
    accessoryCount += 1;
    totalTaps = kTapsPerAccessory;
    ShowTapsLeft();
    MoveToAccessory();
    if (nextButton)
        if (auto* img = nextButton->Get<Image>())
            img->SetEnabled(false);
    SetShown(tapsLeft.Get(), false);
    SetShown(moreTapPanel.Get(), false);
    SetSpawners(false);
}

bool CakeManager::TakeAccessoryColour() {
    if (!accessoryColourPending_)
        return false;
    // Cleared on the first press, so one opening of the colour panel places one accessory.
    accessoryColourPending_ = false;
    StuckHint::Scene().Busy();
    return true;
}

void CakeManager::AccessoryPlaced(Component&) {
    // Raised at once, so the pressed button is out of play before the wait begins. The next button
    // follows 0.5 s later, when the accessory has finished its flight.
    accessoryCount += 1;
    StartRoutine(AccessoryWait());
}

Routine CakeManager::AccessoryWait() {
    co_await Wait(0.5);
    if (accessoryCount < int(Buttons.size())) {
        Tweens::Move(Buttons[size_t(accessoryCount)].Get(), PositionOf(accessoryIn), kAccessorySlideSeconds);
        PointAt(accessoryIn.Get());
        co_return;
    }
    Celebrate();
}

// Both MoveToAccessory and AccessoryWait can find the row at its end; the flag lets the
// celebration start once. It also stops MoveToNext from starting further steps.
void CakeManager::Celebrate() {
    if (finished_)
        return;
    finished_ = true;
    PointAt(nullptr);
    StartRoutine(CelebrationRoutine());
}

Routine CakeManager::CelebrationRoutine() {
    co_await Wait(1.0);
    // The doll keeps its present picture when characterSprite has no name.
    if (character)
        if (auto* sr = character->Get<SpriteRenderer>(); sr && !characterSprite.name.empty())
            sr->sprite = characterSprite;
    if (arm)
        if (auto* sr = arm->Get<SpriteRenderer>())
            sr->SetEnabled(true);
    co_await Wait(0.5);
    Play(confettiAfterDoll);
    for (auto& p : endingParticle)
        if (p)
            p->Play();
    co_await Wait(2.0);
    if (nextCakeButton) {
        SetShown(nextCakeButton.Get(), true);
        if (auto* img = nextCakeButton->Get<Image>())
            img->SetEnabled(true);
        PointAt(nextCakeButton.Get()); // "Cakes!", then the cake that comes where it was
    }
}

// --- taps refill -----------------------------------------------------------------------------------------------

void CakeManager::GetMoreTapsYes() {
    // The panel stays open while the video is asked for; the reward closes it through Success().
    Play(yesOrno);
    // a reward that arrives after the scene was left finds no manager and does nothing
    OrvaneAds::Instance().ShowRewardedVideo(kTapRefillPlacement, [self = Handle<CakeManager>(this)] {
        if (self)
            self->Success();
    });
}

// The count is set to the full number, not added to, so a repeated reward cannot pile up taps. If
// the stamps have ended meanwhile, no finger is shown.
void CakeManager::Success() {
    totalTaps = kTapsPerAccessory;
    ShowTapsLeft();
    SetShown(moreTapPanel.Get(), false);
    if (tapsInPlay_)
        PointAtDress(); // stamp on
}

// The count stays at zero, so another tap on the dress opens the offer again. The finger goes to
// the done button as the way on.
void CakeManager::GetMoreTapNo() {
    Play(yesOrno);
    SetShown(moreTapPanel.Get(), false);
    if (tapsInPlay_)
        PointAt(nextButton.Get()); // no more stamps: on with the done button
}

// --- the cake --------------------------------------------------------------------------------------------------

void CakeManager::AssignCake() {
    auto* es = EventSystem::Current();
    AssignCakeFrom(es ? es->currentSelectedGameObject() : nullptr);
}

void CakeManager::AssignCakeFrom(GameObject* button) {
    // one cake per visit: a second press (or another button) changes nothing
    if (!button || cakeChosen_ || !Cake)
        return;
    // NextCake shares this flag, so whichever of the two comes first decides the cake and starts
    // the presentation.
    cakeChosen_ = true;
    PointAt(nullptr);
    for (int a = 0; a < button->ChildCount(); ++a) {
        GameObject* tier = button->Child(a);
        // Button and cake are matched by child index on both levels: picture b of tier a goes to
        // sprite b of tier a. A piece missing on either side is skipped, and the cake keeps its
        // own sprite there.
        GameObject* cakeTier = Cake->Child(a);
        if (!tier || !cakeTier)
            continue;
        for (int b = 0; b < tier->ChildCount(); ++b) {
            auto* img = tier->Child(b) ? tier->Child(b)->Get<Image>() : nullptr;
            auto* sr = cakeTier->Child(b) ? cakeTier->Child(b)->Get<SpriteRenderer>() : nullptr;
            if (img && sr)
                sr->sprite = img->sprite;
        }
    }
    SetShown(cakeSelectPanel.Get(), false);
    StartRoutine(AssignCakeRoutine());
}

void CakeManager::ShowCakeRow() {
    if (cakeChosen_ || !cakeRowHint)
        return;
    // the finger that pointed at "Cakes!" would be hidden under the row's panel
    if (accessoryHint)
        accessoryHint->SetActive(false);
    Handle<GameObject> hint = cakeRowHint;
    StuckHint::Scene().Waiting(cakeRowHint.Get(), [hint] {
        if (hint)
            hint->SetActive(true);
    });
}

// No pictures are copied here, so the cake is presented with the sprites it already has.
void CakeManager::NextCake() {
    if (cakeChosen_)
        return;
    cakeChosen_ = true;
    SetShown(nextCakeButton.Get(), false);
    StartRoutine(AssignCakeRoutine());
}

Routine CakeManager::AssignCakeRoutine() {
    if (presenting_)
        co_return;
    presenting_ = true;
    co_await Wait(0.3);
    LoadingShow();
    Tweens::Move(character.Get(), kDollAside, kDollAsideSeconds);
    // The cover started just above lasts 0.2 + 2.8 + 0.3 = 3.3 s, so the cake is enlarged and
    // starts moving about 0.1 s before it lifts.
    co_await Wait(3.2);

    // A duration of 0 sets the size at once, so the cake slides in already big; the doll is
    // treated the same way below.
    Tweens::Scale(Cake.Get(), kCakeScale, 0);
    Tweens::Move(Cake.Get(), kCakePlace, 0.5f);
    Play(cakeAppear);
    co_await Wait(0.7);

    Tweens::Scale(character.Get(), kDollOnCakeScale, 0);
    Tweens::Move(character.Get(), kDollOverCake, 0.5f);
    Play(dollAppear);
    co_await Wait(0.5);

    // The doll is attached after its 0.5 s move has had time to end. The LocalMove further down
    // counts from the cake and so needs this parent first.
    if (character && Cake)
        character->SetParent(Cake.Get(), true);
    Play(confettiAfterCake);
    for (auto& p : endingParticle)
        if (p)
            p->Play();
    co_await Wait(2.0);

    SetShown(submit.Get(), true);
    PointAt(submit.Get());
    Log::Info("Doll seated on the cake");
    Tweens::Scale(character.Get(), kDollSeatedScale, 0.5f);
    Tweens::LocalMove(character.Get(), kDollSeatedLocal, 0.5f);
}

void CakeManager::LoadingShow() {
    StartRoutine(LoadingRoutine());
}

Routine CakeManager::LoadingRoutine() {
    SetShown(Loading.Get(), true);
    // the cover comes over the corner buttons a child may still be reaching for: the rectangle goes in the middle
    OrvaneAds::Instance().ShowMREC(kMrecPlacement, OrvaneStudio::AdPosition::Center);
    co_await Wait(0.2);
    Image* bar = fillImage ? fillImage->Get<Image>() : nullptr;
    // The bar starts at 0.2 s and is full at 3.2 s, just before the cover goes at 3.3 s. The
    // interstitial is asked for at 3.0 s, while the cover is still up.
    Tweens::Fill(bar, 1.0f, kFillSeconds).Ease(Ease::Linear);
    co_await Wait(2.8);
    OrvaneAds::Instance().ShowInterstitial(kInterstitialPlacement);
    co_await Wait(0.3);
    // The rectangle is taken away before the cover, so it does not stay behind over the scene.
    OrvaneAds::Instance().DestroyMREC(kMrecPlacement);
    SetShown(Loading.Get(), false);
    // Emptied again so that the next showing fills from the start.
    if (fillImage)
        if (auto* img = fillImage->Get<Image>())
            img->SetFillAmount(0);
}

// --- leaving ---------------------------------------------------------------------------------------------------

void CakeManager::Home() {
    Routing::GoThroughLoading(Routing::ToMenu);
}

void CakeManager::MoveToLevel() {
    int current = engine::Engine::Get().prefs->GetInt(PrefKeys::CurrentCake);
    // A stored 7 becomes 8; from 8 on the value is left alone, and the way to the menu is the
    // same.
    if (current <= kLastCountedCake)
        engine::Engine::Get().prefs->SetInt(PrefKeys::CurrentCake, current + 1);
    Routing::GoThroughLoading(Routing::ToMenu);
}

namespace {

// The scene's objects, sounds and layout values are bound here. Running state such as
// accessoryCount, totalTaps and the flags is not listed, so it starts from its defaults and
// StartSequence.
engine::Registration<CakeManager> cakeManagerRegistration([](auto& r) {
    r.Field("scratchObjectsData", &CakeManager::scratchObjectsData)
        .Field("sidePanel", &CakeManager::sidePanel)
        .Field("accessoryPanel", &CakeManager::accessoryPanel)
        .Field("sidePanelIn", &CakeManager::sidePanelIn)
        .Field("sidePanelOut", &CakeManager::sidePanelOut)
        .Field("accessoryIn", &CakeManager::accessoryIn)
        .Field("overlays", &CakeManager::overlays)
        .Field("character", &CakeManager::character)
        .Field("arm", &CakeManager::arm)
        .Field("nextButton", &CakeManager::nextButton)
        .Field("nextCakeButton", &CakeManager::nextCakeButton)
        .Field("tapsLeft", &CakeManager::tapsLeft)
        .Field("toolsRefIn", &CakeManager::toolsRefIn)
        .Field("toolsRefOut", &CakeManager::toolsRefOut)
        .Field("moreTapPanel", &CakeManager::moreTapPanel)
        .Field("cakeSelectPanel", &CakeManager::cakeSelectPanel)
        .Field("Buttons", &CakeManager::Buttons)
        .Field("InstantiatedObjects", &CakeManager::InstantiatedObjects)
        .Field("characterSprite", &CakeManager::characterSprite)
        .Field("endingParticle", &CakeManager::endingParticle)
        .Field("Instantiated", &CakeManager::Instantiated)
        .Field("Parent", &CakeManager::Parent)
        .Field("cakeCarousel", &CakeManager::cakeCarousel)
        .Field("cakeButtonSpacing", &CakeManager::cakeButtonSpacing)
        .Field("Cake", &CakeManager::Cake)
        .Field("Loading", &CakeManager::Loading)
        .Field("fillImage", &CakeManager::fillImage)
        .Field("submit", &CakeManager::submit)
        .Field("readyCake", &CakeManager::readyCake)
        .Field("accessoryHint", &CakeManager::accessoryHint)
        .Field("cakeRowHint", &CakeManager::cakeRowHint)
        .Field("colourHint", &CakeManager::colourHint)
        .Field("accessoryColourHint", &CakeManager::accessoryColourHint)
        .Field("rightAppear", &CakeManager::rightAppear)
        .Field("rightClick", &CakeManager::rightClick)
        .Field("instantiateSound", &CakeManager::instantiateSound)
        .Field("getMoreTap", &CakeManager::getMoreTap)
        .Field("yesOrno", &CakeManager::yesOrno)
        .Field("confettiAfterDoll", &CakeManager::confettiAfterDoll)
        .Field("confettiAfterCake", &CakeManager::confettiAfterCake)
        .Field("cakeAppear", &CakeManager::cakeAppear)
        .Field("dollAppear", &CakeManager::dollAppear);
    // A binding can call these in any order and more than once, which is why Next, NextCake and
    // MoveToNext check their own flags first.
    r.Op("AssignCake", &CakeManager::AssignCake)
        .Op("NextCake", &CakeManager::NextCake)
        .Op("ShowCakeRow", &CakeManager::ShowCakeRow)
        .Op("LoadingShow", &CakeManager::LoadingShow)
        .Op("MoveToNext", &CakeManager::MoveToNext)
        .Op("MoveToNextWait", &CakeManager::MoveToNextWait)
        .Op("MoveToAccessory", &CakeManager::MoveToAccessory)
        .Op("Next", &CakeManager::Next)
        .Op("GetMoreTapsYes", &CakeManager::GetMoreTapsYes)
        .Op("GetMoreTapNo", &CakeManager::GetMoreTapNo)
        .Op("Success", &CakeManager::Success)
        .Op("Home", &CakeManager::Home)
        .Op("MoveToLevel", &CakeManager::MoveToLevel);
});

} // namespace
