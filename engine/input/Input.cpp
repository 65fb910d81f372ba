/*
 * Collects pointer and key events from a backend and turns them into per-frame input state, then
 * into press, drag and release calls on objects. The backend calls append to a queue; BeginFrame
 * drains it through ApplyEvent, rebuilds the touch list and has UpdatePrimary pick the one pointer
 * that Dispatch follows. BeginFrame must come before Dispatch in a frame, because the went-down
 * and went-up flags last a single frame. A press is kept between frames as an object id, not a
 * pointer, so the object may be destroyed while it is held.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// A touch area on a drawn object stacks with its sprite; one without a sprite sits at order 0.
int SortingOrderOf(const GameObject& obj) {
    auto* sr = obj.Get<SpriteRenderer>();
    return sr ? sr->sortingOrder : 0;
}

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts to unsigned char are needed because std::tolower is undefined for negative values,
    // which plain char can hold for bytes above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Sibling positions from the root down: comparing two of these orders objects as a depth-first walk does.
void TreePath(const GameObject* obj, std::vector<int>& out) {
    out.clear();
    for (const GameObject* o = obj; o; o = o->Parent())
        out.push_back(o->SiblingIndex());
    // The walk collects leaf to root, but the comparison needs the root first. A parent {0,2} then
    // sorts before its child {0,2,1}, as a shorter prefix is smaller.
    std::reverse(out.begin(), out.end());
}

template <class Fn> void ForEachHandler(GameObject* obj, Fn fn) {
    if (!obj)
        return;
    // a handler may remove components or the object: collect ids first, resolve each before the call
    SlotId ids[16];
    size_t n = 0;
    // At most 16 handlers of an object are called, in component order.
    for (auto& c : obj->Components())
        if (n < 16 && dynamic_cast<PointerHandler*>(c.get()))
            ids[n++] = c->Id();
    for (size_t i = 0; i < n; ++i) {
        Component* c = ResolveComponent(ids[i]);
        // Checked just before each call, because an earlier handler in this same loop may have
        // removed or disabled this component.
        if (!c || !c->IsActiveAndEnabled())
            continue;
        fn(*dynamic_cast<PointerHandler*>(c));
    }
}

} // namespace

// --- backend side -----------------------------------------------------------

void Input::PointerDown(int id, float x, float y) {
    queue_.push_back({Queued::Down, id, x, y, {}});
}
void Input::PointerMove(int id, float x, float y) {
    queue_.push_back({Queued::Move, id, x, y, {}});
}
void Input::PointerUp(int id, float x, float y) {
    queue_.push_back({Queued::Up, id, x, y, {}});
}
void Input::KeyDown(std::string name) {
    queue_.push_back({Queued::Key, 0, 0, 0, std::move(name)});
}

int Input::FingerPointerId(int64_t platformFinger, bool landing) {
    for (const auto& [finger, id] : fingerIds_)
        if (finger == platformFinger)
            return id;
    if (!landing)
        return -1;
    // With ids 1 and 3 taken, the next finger gets 2. A finger that is already listed returned
    // above with the id it had.
    int id = kMousePointerId + 1;
    while (std::any_of(fingerIds_.begin(), fingerIds_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingerIds_.emplace_back(platformFinger, id);
    return id;
}

void Input::FingerLifted(int64_t platformFinger) {
    std::erase_if(fingerIds_, [platformFinger](const auto& f) { return f.first == platformFinger; });
}

void Input::CancelAll() {
    queue_.clear();
    // Finger entries go, but the mouse entry stays: the mouse still has a position while no button
    // is down, and only its flags are reset below.
    pointers_.erase(
        std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.id != kMousePointerId; }),
        pointers_.end());
    for (auto& p : pointers_)
        p.held = p.wentDown = p.wentUp = p.moved = false;
    touches_.clear();
    // a finger that was down is forgotten with its pointer: if its lift goes elsewhere (to what covered the game),
    // its id is free for the next finger, and its late moves or lift are ignored
    fingerIds_.clear();
    pressActive_ = false;
    pressedObject_ = {};
    primaryDown_ = primaryHeld_ = primaryUp_ = false;
    primaryId_ = -1;
}

// The result points into pointers_, so it is valid only until an entry is added or erased.
Input::Pointer* Input::FindPointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id)
            return &p;
    return nullptr;
}

void Input::ApplyEvent(const Queued& ev, float screenHeight) {
    if (ev.kind == Queued::Key) {
        keys_.push_back(ev.key);
        return;
    }
    // Flips y from the backend's top-left origin to the game's bottom-left one: at height 600, an
    // event at y 100 becomes 500.
    Vec2 pos{ev.x, screenHeight - ev.y};
    if (auto it = std::find(adPointers_.begin(), adPointers_.end(), ev.id); it != adPointers_.end()) {
        // a press an ad took stays the ad's until it lifts
        if (ev.kind == Queued::Up) {
            adPointers_.erase(it);
            if (adRelease)
                adRelease(pos);
        }
        return;
    }
    if (ev.kind == Queued::Down && adPress && adPress(pos)) {
        if (Pointer* held = FindPointer(ev.id); held && held->held)
            return; // a second down without an up: the first press stays
        // This press sets no flag on a Pointer, so it shows up neither in the touch list nor as a
        // primary press.
        adPointers_.push_back(ev.id);
        return;
    }
    Pointer* p = FindPointer(ev.id);
    switch (ev.kind) {
    case Queued::Down: {
        if (!p) {
            pointers_.push_back({});
            // Taken again after push_back, which may move the entries.
            p = &pointers_.back();
            p->id = ev.id;
        } else if (p->held) {
            return; // a second down without an up: keep the first press
        }
        bool isFinger = ev.id != kMousePointerId;
        bool otherFingerDown = false;
        for (auto& o : pointers_)
            if (o.id != kMousePointerId && o.id != ev.id && o.held && !o.ignored)
                otherFingerDown = true;
        // Decided once, at landing: with fingers 1 and 2 down and multi-touch off, finger 2 stays
        // ignored even after finger 1 lifts. The mouse neither blocks a finger nor gets ignored.
        p->ignored = isFinger && !multiTouchEnabled && otherFingerDown;
        // The jump from an old position to the landing point is not movement, so the delta
        // restarts at zero. Moves later in the frame add to it.
        p->delta = {};
        p->position = pos;
        p->held = true;
        p->wentDown = true;
        break;
    }
    case Queued::Move:
        if (!p) {
            if (ev.id != kMousePointerId)
                return; // a finger we never saw land
            pointers_.push_back({});
            p = &pointers_.back();
            p->id = ev.id;
            // Set before the delta is computed, so the first mouse move seen does not count as a
            // jump from (0, 0).
            p->position = pos;
        }
        // A frame may bring several moves, so the steps add up: x going 10, 14, 11 gives +4 - 3 =
        // 1.
        p->delta = p->delta + (pos - p->position);
        p->position = pos;
        p->moved = true;
        break;
    case Queued::Up:
        if (!p || !p->held)
            return;
        p->delta = p->delta + (pos - p->position);
        p->position = pos;
        // wentDown is left set. A press and release within one frame thus ends with both edges
        // true and held false, which UpdatePrimary and Dispatch rely on to see the short press.
        p->held = false;
        p->wentUp = true;
        break;
    case Queued::Key:
        break;
    }
}

void Input::BeginFrame(Engine& engine) {
    if (feed)
        feed(engine);
    // forget what ended last frame, then take the new events
    std::erase_if(pointers_, [](const Pointer& p) { return !p.held && p.id != kMousePointerId; });
    // These describe one frame only and must be cleared before the queue sets them again; held and
    // position carry over.
    for (auto& p : pointers_) {
        p.wentDown = p.wentUp = p.moved = false;
        p.delta = {};
    }
    keys_.clear();
    float h = float(engine.ScreenHeight());
    for (const auto& ev : queue_)
        ApplyEvent(ev, h);
    queue_.clear();

    touches_.clear();
    for (const auto& p : pointers_) {
        if (p.id == kMousePointerId || p.ignored)
            continue;
        if (!p.held && !p.wentUp)
            continue;
        // The order of the tests matters: a finger that lands and moves in one frame reports Began
        // with the motion in its delta, and one that moves and lifts reports Ended.
        TouchPhase phase = p.wentDown ? TouchPhase::Began
                           : p.wentUp ? TouchPhase::Ended
                           : p.moved  ? TouchPhase::Moved
                                      : TouchPhase::Stationary;
        touches_.push_back({p.id, p.position, p.delta, phase});
        if (!multiTouchEnabled)
            break;
    }
    UpdatePrimary();
}

void Input::UpdatePrimary() {
    // the mouse leads while its button is involved; otherwise the first finger
    const Pointer* chosen = nullptr;
    const Pointer* mouse = nullptr;
    for (const auto& p : pointers_)
        if (p.id == kMousePointerId)
            mouse = &p;
    if (mouse && (mouse->held || mouse->wentDown || mouse->wentUp))
        chosen = mouse;
    if (!chosen) {
        // New pointers are appended, so the first match is the finger that landed earliest among
        // those still listed.
        for (const auto& p : pointers_)
            if (p.id != kMousePointerId && !p.ignored && (p.held || p.wentUp)) {
                chosen = &p;
                break;
            }
    }
    // With no press anywhere, the idle mouse is used, so the primary position follows it as it
    // hovers.
    if (!chosen)
        chosen = mouse;
    // Without any pointer, primaryPosition_ is left alone and keeps the last known place.
    if (!chosen) {
        primaryDown_ = primaryHeld_ = primaryUp_ = false;
        primaryId_ = -1;
        return;
    }
    primaryId_ = chosen->id;
    primaryPosition_ = chosen->position;
    primaryDown_ = chosen->wentDown;
    primaryHeld_ = chosen->held;
    primaryUp_ = chosen->wentUp;
}

// --- game side --------------------------------------------------------------

Vec3 Input::PointerWorldPoint() const {
    if (Camera* cam = MainCamera())
        return cam->ScreenToPlanePoint(primaryPosition_);
    // Without a main camera, screen pixels stand for world units; InjectPointForWorld makes the
    // same assumption in reverse.
    return {primaryPosition_.x, primaryPosition_.y, 0};
}

bool Input::KeyPressed(std::string_view name) const {
    for (const auto& k : keys_)
        if (SameKey(k, name))
            return true;
    return false;
}

bool Input::IsPointerOverInterface() const {
    if (!interfaceRaycast)
        return false;
    return interfaceRaycast(primaryPosition_);
}

// --- dispatch ---------------------------------------------------------------

void Input::Dispatch(Engine& engine) {
    (void)engine;
    if (interfaceDispatch)
        interfaceDispatch(engine);

    // One object press at a time: a new down while a press is active does not start a second one.
    if (primaryDown_ && !pressActive_) {
        bool overInterface = interfaceRaycast && interfaceRaycast(primaryPosition_);
        if (!overInterface) {
            if (TouchArea* area = Raycast(PointerWorldPoint().xy())) {
                // Stored before the handlers run, so PressedObject() already answers inside
                // OnPointerDown, and a handler that calls CancelAll ends the press before the
                // release check below.
                pressActive_ = true;
                pressedObject_ = area->gameObject().Id();
                ForEachHandler(&area->gameObject(), [](PointerHandler& h) { h.OnPointerDown(); });
            }
        }
        // a press and release within one frame still gets its release below
        if (pressActive_ && primaryUp_) {
            ForEachHandler(ResolveObject(pressedObject_), [](PointerHandler& h) { h.OnPointerUp(); });
            pressActive_ = false;
            pressedObject_ = {};
        }
        // The frame of the press sends no drag; the first OnPointerDrag can come in the next
        // frame.
        return;
    }
    if (!pressActive_)
        return;
    GameObject* obj = ResolveObject(pressedObject_);
    // An object that went away while held has nobody left to notify, so the press ends without a
    // release call.
    if (!obj || obj->IsDestroyed()) {
        pressActive_ = false;
        pressedObject_ = {};
        return;
    }
    // A press also ends when the primary pointer is simply no longer held, for instance after the
    // choice moved to an idle mouse.
    if (primaryUp_ || !primaryHeld_) {
        // Cleared before the calls, so PressedObject() is null inside these OnPointerUp handlers.
        pressActive_ = false;
        pressedObject_ = {};
        ForEachHandler(obj, [](PointerHandler& h) { h.OnPointerUp(); });
        return;
    }
    ForEachHandler(obj, [](PointerHandler& h) { h.OnPointerDrag(); });
}

GameObject* Input::PressedObject() const {
    return pressActive_ ? ResolveObject(pressedObject_) : nullptr;
}

// --- ray cast ---------------------------------------------------------------

const std::vector<TouchArea*>& Input::RaycastAll(Vec2 worldPoint) {
    hits_.clear();
    if (!Camera::InPlayArea(worldPoint))
        return hits_;
    for (TouchArea* a : areas_)
        if (a->IsActiveAndEnabled() && a->Contains(worldPoint))
            hits_.push_back(a);
    if (hits_.size() > 1) {
        struct Key {
            TouchArea* area;
            int order;
            float z;
            std::vector<int> path;
        };
        // The sort keys are worked out once per hit, since each needs a component lookup and a
        // walk up the tree that the comparator would otherwise repeat.
        std::vector<Key> keys;
        keys.reserve(hits_.size());
        for (TouchArea* a : hits_) {
            Key k{a, SortingOrderOf(a->gameObject()), a->gameObject().Position().z, {}};
            TreePath(&a->gameObject(), k.path);
            keys.push_back(std::move(k));
        }
        std::stable_sort(keys.begin(), keys.end(), [](const Key& l, const Key& r) {
            // Order decides before depth: an area with order 5 at z 10 lies above one with order 0
            // at z -1.
            if (l.order != r.order)
                return l.order > r.order;
            if (l.z != r.z)
                return l.z < r.z;
            // Greater path first: with equal order and z, sibling {0,3} lies above {0,1}, and a
            // child above its parent.
            return l.path > r.path;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            hits_[i] = keys[i].area;
    }
    return hits_;
}

TouchArea* Input::Raycast(Vec2 worldPoint) {
    const auto& hits = RaycastAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

// --- registries -------------------------------------------------------------

void Input::AddArea(TouchArea* area) {
    // Adding an area twice keeps one entry, so it cannot appear twice among the hits.
    if (std::find(areas_.begin(), areas_.end(), area) == areas_.end())
        areas_.push_back(area);
}
void Input::RemoveArea(TouchArea* area) {
    std::erase(areas_, area);
}
void Input::AddCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}
void Input::RemoveCamera(Camera* camera) {
    std::erase(cameras_, camera);
}

Camera* Input::MainCamera() const {
    // When several active cameras are marked main, the one registered earliest wins.
    for (Camera* c : cameras_)
        if (c->isMain && c->IsActiveAndEnabled())
            return c;
    return nullptr;
}

} // namespace engine
