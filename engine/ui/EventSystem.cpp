/*
 * Turns pointer input into clicks, text focus and scroll drags on interface controls. Enabling a
 * system hooks two callbacks into the engine's input: one tells whether a screen point lies over
 * the interface, the other runs Process. On a press, Process takes the topmost hit object, climbs
 * to the nearest control and scroll view, and holds both as handles until the release, which ends
 * a drag or makes a click. Raycasts walk the world's roots in tree order, so a later hit covers an
 * earlier one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectSize.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool IsHitTarget(const GameObject& obj) {
    if (auto* img = obj.Get<Image>(); img && img->enabled() && img->raycastTarget)
        return true;
    if (auto* txt = obj.Get<Text>(); txt && txt->enabled() && txt->raycastTarget)
        return true;
    return false;
}

// depth first in tree order, so later hits are drawn later (on top); `top` ends as the topmost, `all` (when
// given) collects every hit bottom first
void Collect(const GameObject& obj, Vec2 world, GameObject*& top, std::vector<GameObject*>* all) {
    if (!obj.ActiveInHierarchy())
        return;
    // Tested before the children, so a child under the same point replaces its parent as `top`.
    if (IsHitTarget(obj) && ElementContains(obj, world)) {
        top = const_cast<GameObject*>(&obj);
        if (all)
            all->push_back(top);
    }
    // Clipping cuts off only the children; the object's own hit above still stands.
    if (auto* r = obj.Get<RectSize>(); r && r->clipChildren && !r->Contains(world))
        return;
    for (int i = 0; i < obj.ChildCount(); ++i)
        if (GameObject* ch = obj.Child(i))
            Collect(*ch, world, top, all);
}

// Without a main camera the screen point is used as a world point unchanged.
Vec2 ScreenToWorld(Vec2 screen) {
    if (Camera* cam = Camera::Main())
        return cam->ScreenToPlanePoint(screen).xy();
    return screen;
}

// A switched-off component counts as absent, which lets the climbs below go on to the control or
// view above it.
template <class T> T* Live(const GameObject& obj) {
    T* c = obj.Get<T>();
    return c && c->enabled() ? c : nullptr;
}

// the nearest object at or above `obj` whose control takes presses
GameObject* PressControlOf(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->Parent())
        if (Live<Button>(*o) || Live<Dropdown>(*o) || Live<InputField>(*o))
            return o;
    return nullptr;
}

ScrollView* DragViewOf(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->Parent())
        if (auto* v = Live<ScrollView>(*o))
            return v;
    return nullptr;
}

bool Interactable(const GameObject& obj) {
    if (auto* b = Live<Button>(obj))
        return b->interactable;
    if (auto* d = Live<Dropdown>(obj))
        return d->interactable;
    if (auto* f = Live<InputField>(obj))
        return f->interactable;
    return false;
}

} // namespace

EventSystem* EventSystem::Current() {
    Engine* e = Engine::TryGet();
    return e ? e->eventSystem.Get() : nullptr;
}

// Collect gathers bottom first, so the list is reversed to put the topmost object at the front.
void EventSystem::RaycastAll(Vec2 world, std::vector<GameObject*>& out) const {
    out.clear();
    if (!Camera::InPlayArea(world))
        return;
    GameObject* top = nullptr;
    World& w = gameObject().world();
    for (SlotId id : w.Roots())
        if (GameObject* root = w.Resolve(id))
            Collect(*root, world, top, &out);
    std::reverse(out.begin(), out.end());
}

GameObject* EventSystem::RaycastTop(Vec2 world) const {
    // asked every frame by draggables, so it walks the tree without allocating
    if (!Camera::InPlayArea(world))
        return nullptr;
    GameObject* top = nullptr;
    World& w = gameObject().world();
    for (SlotId id : w.Roots())
        if (GameObject* root = w.Resolve(id))
            Collect(*root, world, top, nullptr);
    return top;
}

void EventSystem::Install(Engine& e) {
    e.eventSystem = this;
    // The callbacks hold a handle instead of `this` and check it on each call: with no system
    // behind it the raycast reports no hit and the dispatch does nothing.
    Handle<EventSystem> self = this;
    e.input.interfaceRaycast = [self](Vec2 screen) {
        EventSystem* es = self.Get();
        return es && es->RaycastTop(ScreenToWorld(screen)) != nullptr;
    };
    e.input.interfaceDispatch = [self](Engine& en) {
        if (EventSystem* es = self.Get())
            es->Process(en);
    };
}

void EventSystem::Uninstall(Engine& e) {
    if (e.eventSystem.Get() == this)
        e.eventSystem = Handle<EventSystem>();
    e.input.interfaceRaycast = nullptr;
    e.input.interfaceDispatch = nullptr;
}

void EventSystem::OnEnable() {
    // a second system stays idle while one is running
    if (EventSystem* other = Current(); other && other != this)
        return;
    Install(engine());
}

// An idle second system must not clear the callbacks of the one that is running, so only the
// current system uninstalls.
void EventSystem::OnDisable() {
    if (engine().eventSystem.Get() == this)
        Uninstall(engine());
}

// Refuses a button out of view, or one that passes three tests: it appeared no earlier than the
// frame of the previous press, no more than kSettleSeconds after the finger was last down, and
// less than kSettleSeconds ago. A button that was there before the previous press fails the first
// test and can be tapped rapidly.
bool EventSystem::AppearedUnderFinger(const Button& b, double now) const {
    if (!b.InView())
        return true;
    return b.ShownFrame() >= lastPressFrame_ && b.ShownAt() - lastFingerAt_ <= kSettleSeconds &&
           now - b.ShownAt() < kSettleSeconds;
}

// The press, drag and release steps follow each other in one call, so a tap that goes down and up
// within a single frame still clicks.
void EventSystem::Process(Engine& e) {
    const Input& in = e.input;
    Vec2 screen = in.PointerPosition();
    Vec2 world = ScreenToWorld(screen);

    if (in.PrimaryDown() && !pressing_) {
        pressing_ = true;
        dragging_ = false;
        pressScreen_ = screen;
        pressWorld_ = world;
        GameObject* hit = RaycastTop(world);
        GameObject* control = PressControlOf(hit);
        // a button that has only just come into view under a tapping finger takes no press yet: the press is
        // swallowed whole (no click at its release, nothing under it pressed either)
        if (Button* b = control ? Live<Button>(*control) : nullptr; b && AppearedUnderFinger(*b, e.time.realTime))
            control = nullptr;
        // Updated only after AppearedUnderFinger has used the old values. Say the previous press
        // was on frame 100, the button appeared on 101 and this press is on 110: 101 >= 100 marks
        // it as new, while 101 >= 110 would let the press through.
        lastPressFrame_ = e.time.frameCount;
        lastFingerAt_ = e.time.realTime;
        pressControl_ = control;
        // Taken from the hit object, not from `control`, so a swallowed press can still scroll the
        // view, and a press on a button inside a view may become a click or a drag.
        dragView_ = DragViewOf(hit);
        // a press anywhere but on the field being edited ends its editing
        if (InputField* f = focused_.Get(); f && (!control || control != &f->gameObject())) {
            f->DeactivateInputField();
            focused_ = Handle<InputField>();
        }
        if (control && Interactable(*control)) {
            // A press on empty space or on a non-interactable control leaves the earlier selection
            // in place.
            selected_ = control;
            if (auto* f = Live<InputField>(*control)) {
                f->ActivateInputField();
                focused_ = f;
            }
        }
    }
    if (!pressing_)
        return;

    if (in.PrimaryHeld() || in.PrimaryUp()) {
        // Refreshed while the finger is down, so after a long hold the settle time counts from the
        // release, not from the press.
        lastFingerAt_ = e.time.realTime;
        ScrollView* view = dragView_.Get();
        if (!dragging_ && view) {
            Vec2 d = screen - pressScreen_;
            if (d.Length() >= dragThreshold) {
                dragging_ = true;
                pressControl_ = Handle<GameObject>(); // a drag is not a click
                // The view gets the point of the press first and the current point right after in
                // the same call, so the movement made before the threshold is handed over too.
                view->BeginDrag(pressWorld_);
            }
        }
        if (dragging_ && view)
            view->Drag(world);
    }

    // A pointer that is no longer held ends the press even when no release was reported; a drag is
    // then closed properly, but no click is made.
    if (in.PrimaryUp() || !in.PrimaryHeld()) {
        if (dragging_) {
            if (ScrollView* view = dragView_.Get())
                view->EndDrag(world);
        } else if (GameObject* control = pressControl_.Get(); control && in.PrimaryUp()) {
            // a click needs the release over the same control
            if (PressControlOf(RaycastTop(world)) == control) {
                // Input fields have no branch here because they took focus at the press. Click and
                // Press check `interactable` themselves, so a non-interactable control takes the
                // press without acting.
                if (auto* b = Live<Button>(*control))
                    b->Click();
                else if (auto* d = Live<Dropdown>(*control))
                    d->Press();
            }
        }
        pressing_ = false;
        dragging_ = false;
        pressControl_ = Handle<GameObject>();
        dragView_ = Handle<ScrollView>();
    }
}

namespace {

Registration<EventSystem> eventSystemRegistration([](auto& r) {
    r.Field("dragThreshold", &EventSystem::dragThreshold);
});

} // namespace

} // namespace engine
