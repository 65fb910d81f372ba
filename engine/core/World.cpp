/*
 * Keeps scene objects and their components in slot tables and drives them from Awake to OnDestroy.
 * Handles pair an index with a generation, so a handle to a freed slot resolves to null.
 * Registering a component on an active object runs Awake and OnEnable at once, or leaves them to
 * the outermost EndBuild during a build. Enabling puts it in the update list and, until it has
 * started, the start queue. Destroying only marks and queues; FlushDestroyed frees and compacts
 * the update list, so it belongs between the update phases, not inside one.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
// New slots start at a generation no earlier world handed out, so a handle kept from a world that is gone
// (a static in a test that runs several engines) never names an object of the next one.
uint32_t FreshGeneration() {
    static uint32_t next = 1;
    uint32_t g = next;
    // The counter wraps to 1, so 0 is never handed out as a generation.
    next = next >= 0x7fffffffu ? 1 : next + 1;
    return g;
}
} // namespace

World::World() {
    objects_.reserve(1024);
    components_.reserve(2048);
}

World::~World() {
    // Runs while the slot tables still exist, because OnDisable and OnDestroy may call back into
    // the world.
    Clear();
}

SlotId World::AllocObject(std::unique_ptr<GameObject> obj) {
    uint32_t index;
    // A reused slot keeps the generation ReleaseObject already raised. If slot 7 was freed at
    // generation 12, its next object gets {7, 13} and old {7, 12} handles resolve to null.
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = uint32_t(objects_.size());
        objects_.push_back({});
        objects_[index].generation = FreshGeneration();
    }
    objects_[index].obj = std::move(obj);
    ++liveObjects_;
    return {index, objects_[index].generation};
}

SlotId World::AllocComponent(Component* c) {
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = uint32_t(components_.size());
        components_.push_back({});
        components_[index].generation = FreshGeneration();
    }
    // The slot only points at the component; the owner's components_ holds the unique_ptr.
    components_[index].comp = c;
    return {index, components_[index].generation};
}

GameObject* World::Resolve(SlotId id) const {
    if (id.index >= objects_.size())
        return nullptr;
    const auto& s = objects_[id.index];
    return (s.generation == id.generation && s.obj) ? s.obj.get() : nullptr;
}

Component* World::ResolveComponent(SlotId id) const {
    if (id.index >= components_.size())
        return nullptr;
    const auto& s = components_[id.index];
    return s.generation == id.generation ? s.comp : nullptr;
}

GameObject* World::Create(std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = obj.get();
    raw->name_ = std::move(name);
    raw->world_ = this;
    // raw stays valid after the move, since only ownership of the heap object passes to the slot.
    raw->id_ = AllocObject(std::move(obj));
    if (parent) {
        raw->parent_ = parent->id_;
        raw->sceneId_ = parent->sceneId_;
        parent->children_.push_back(raw->id_);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        raw->sceneId_ = currentSceneId_;
        roots_.push_back(raw->id_);
        raw->activeInHierarchy_ = true;
    }
    // Marked but not queued in pendingObjects_: ReleaseObject reaches it through the dying
    // parent's children_.
    if (parent && parent->destroying_)
        MarkDestroy(raw); // goes with its parent
    if (building_ > 0) {
        // lifecycle waits for EndBuild; remember the top of each new subtree
        raw->pendingBuild_ = true;
        // A child of an object that is itself pending is not recorded, because EndBuild reaches it
        // by walking down from the recorded top.
        if (!parent || !parent->pendingBuild_)
            built_.push_back(raw->id_);
    }
    return raw;
}

void World::RegisterComponent(GameObject* owner, Component* c) {
    c->owner_ = owner;
    c->id_ = AllocComponent(c);
    if (owner->destroying_) {
        c->destroying_ = true; // added to a dying object: freed with it, never awoken
        return;
    }
    // On a pending owner nothing runs yet; on an inactive one Awake waits until Activate first
    // reaches the component.
    if (!owner->pendingBuild_ && owner->activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have disabled or destroyed the component or deactivated its owner, so all
        // three are tested again.
        if (c->enabled_ && !c->destroying_ && owner->activeInHierarchy_)
            EnableComponent(c);
    }
}

// Safe to repeat: enabledCalled_ keeps OnEnable and OnDisable strictly paired and the component in
// the update list once. The flag and slot are set before OnEnable, so a component that disables
// itself there is taken out properly.
void World::EnableComponent(Component* c) {
    if (c->enabledCalled_)
        return;
    c->enabledCalled_ = true;
    c->updateSlot_ = uint32_t(updateList_.size());
    updateList_.push_back(c);
    if (!c->started_)
        startQueue_.push_back(c);
    c->OnEnable();
}

void World::DisableComponent(Component* c) {
    if (!c->enabledCalled_)
        return;
    c->enabledCalled_ = false;
    if (c->updateSlot_ < updateList_.size() && updateList_[c->updateSlot_] == c) {
        // The entry is nulled rather than erased, so RunUpdates can go on walking by index while
        // components disable themselves or others. FlushDestroyed closes the holes.
        updateList_[c->updateSlot_] = nullptr;
        updateListDirty_ = true;
    }
    c->updateSlot_ = UINT32_MAX;
    c->OnDisable();
}

// The caller sets obj's activeInHierarchy_ first; without it both loops end at once. Components
// come before children, so a parent's Awake and OnEnable precede those of its children. A
// component already awoken and enabled passes through without a second call.
void World::Activate(GameObject* obj) {
    // components may deactivate their own object from Awake/OnEnable: re-check each step
    for (size_t i = 0; i < obj->components_.size() && obj->activeInHierarchy_; ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroying_)
            continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->destroying_ && obj->activeInHierarchy_)
            EnableComponent(c);
    }
    for (size_t i = 0; i < obj->children_.size() && obj->activeInHierarchy_; ++i) {
        GameObject* ch = Resolve(obj->children_[i]);
        // A child switched off by its own activeSelf_ stays inactive, and so does everything below
        // it.
        if (ch && ch->activeSelf_ && !ch->destroying_) {
            ch->activeInHierarchy_ = true;
            Activate(ch);
        }
    }
}

void World::Deactivate(GameObject* obj) {
    // indices: OnDisable may add components or children
    for (size_t i = 0; i < obj->components_.size(); ++i)
        DisableComponent(obj->components_[i].get());
    for (size_t i = 0; i < obj->children_.size(); ++i) {
        GameObject* ch = Resolve(obj->children_[i]);
        // Subtrees that were already inactive are skipped, as their components are disabled
        // already.
        if (ch && ch->activeInHierarchy_) {
            ch->activeInHierarchy_ = false;
            Deactivate(ch);
        }
    }
}

void World::BeginBuild() {
    ++building_;
}

void World::EndBuild() {
    assert(building_ > 0);
    // Builds nest: with a Clone inside a scene load the count goes 2 to 1 here, and only the outer
    // call, reaching 0, runs the lifecycle.
    if (--building_ > 0)
        return;
    // Taken out first, because Awake may start another build that fills built_ again.
    auto built = std::move(built_);
    built_.clear();
    // live objects moved under a new subtree during the build get their flag (and lifecycle) afterwards
    std::vector<SlotId> moved;
    // flags were provisional while building (clones copy activeSelf directly): settle them, no lifecycle yet
    std::function<void(GameObject*, bool)> settle = [&](GameObject* o, bool parentActive) {
        if (!o->pendingBuild_) {
            moved.push_back(o->id_);
            return;
        }
        o->pendingBuild_ = false;
        o->activeInHierarchy_ = parentActive && o->activeSelf_;
        for (auto id : o->children_)
            if (GameObject* ch = Resolve(id))
                settle(ch, o->activeInHierarchy_);
    };
    for (auto id : built) {
        GameObject* obj = Resolve(id);
        // Already settled through another new object. If new roots A and B were recorded and B was
        // then moved under A, settling A covers B too.
        if (!obj || !obj->pendingBuild_)
            continue;
        GameObject* p = obj->Parent();
        settle(obj, p ? p->activeInHierarchy_ : true);
    }
    // A separate pass, so that the first Awake already sees final active flags across all the new
    // subtrees.
    for (auto id : built) {
        GameObject* obj = Resolve(id);
        if (obj && !obj->destroying_ && obj->activeInHierarchy_)
            Activate(obj);
    }
    // Last, so these objects take their state from parents whose own flag is settled and whose
    // lifecycle has run.
    for (auto id : moved)
        if (GameObject* obj = Resolve(id)) {
            GameObject* p = obj->Parent();
            obj->UpdateActiveInHierarchy(p ? p->activeInHierarchy_ : true);
        }
}

GameObject* World::CloneInto(const GameObject& templ, GameObject* parent) {
    // taken first, and skipping what this clone made: a template cloned into its own subtree is copied as it was
    std::vector<SlotId> children = templ.children_;
    GameObject* copy = Create(templ.name_, parent);
    cloneMade_.push_back(copy->id_);
    copy->localPosition_ = templ.localPosition_;
    copy->localEuler_ = templ.localEuler_;
    copy->localScale_ = templ.localScale_;
    // Copied straight into the field, with no activation; EndBuild derives activeInHierarchy_ from
    // it.
    copy->activeSelf_ = templ.activeSelf_;
    for (auto& c : templ.components_) {
        if (c->destroying_)
            continue;
        auto cc = c->CloneComponent();
        Component* raw = cc.get();
        // The copy owns the component before it is registered. Its owner is pending here, so
        // RegisterComponent gives it a slot but does not call Awake.
        copy->components_.push_back(std::move(cc));
        RegisterComponent(copy, raw);
    }
    for (auto id : children)
        if (GameObject* ch = Resolve(id);
            ch && !ch->destroying_ && std::find(cloneMade_.begin(), cloneMade_.end(), id) == cloneMade_.end())
            CloneInto(*ch, copy);
    return copy;
}

GameObject* World::Clone(const GameObject& templ, GameObject* parent) {
    BeginBuild();
    cloneMade_.clear();
    GameObject* copy = CloneInto(templ, parent);
    // Cleared before EndBuild, whose Awake calls may clone in turn and use the same list.
    cloneMade_.clear();
    EndBuild();
    return copy;
}

// Marks the whole subtree at once, so the rest of the frame treats its members as dying although
// they remain resolvable until the flush.
void World::MarkDestroy(GameObject* obj) {
    if (obj->destroying_)
        return;
    obj->destroying_ = true;
    for (auto& c : obj->components_)
        c->destroying_ = true;
    for (auto id : obj->children_)
        if (GameObject* ch = Resolve(id))
            MarkDestroy(ch);
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroying_)
        return;
    MarkDestroy(obj);
    // Only the top is queued, and by id: if something else frees it first, the id no longer
    // resolves and the flush passes over it.
    pendingObjects_.push_back(obj->id_);
}

void World::Destroy(Component* c) {
    if (!c || c->destroying_)
        return;
    c->destroying_ = true;
    pendingComponents_.push_back(c->id_);
}

void World::KeepAcrossLoads(GameObject* obj) {
    if (!obj)
        return;
    // DestroyScene judges by the root's scene id, so a kept object has to be a root itself, or it
    // would go with its parent.
    if (obj->Parent())
        obj->SetParent(nullptr, true);
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->sceneId_ = kKeptSceneId;
        for (auto id : o->children_)
            if (GameObject* ch = Resolve(id))
                mark(ch);
    };
    mark(obj);
}

// The component must be disabled beforehand, or the update list would keep a pointer to freed
// memory. Erasing the owner's unique_ptr deletes c, so it comes last and c is dangling afterwards.
void World::ReleaseComponentSlot(GameObject* owner, Component* c) {
    // Called before the generation changes, so the listener can still resolve the id.
    if (onComponentFreed)
        onComponentFreed(c->id_);
    auto& slot = components_[c->id_.index];
    slot.comp = nullptr;
    if (++slot.generation == 0)
        slot.generation = 1;
    freeComponents_.push_back(c->id_.index);
    // The start queue holds raw pointers, so the entry must go before the component does.
    std::erase(startQueue_, c);
    auto it = std::find_if(owner->components_.begin(), owner->components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != owner->components_.end())
        owner->components_.erase(it);
}

void World::FreeComponent(GameObject* owner, Component* c) {
    DisableComponent(c);
    // OnDestroy is paired with Awake: a component that was never awoken is freed without it, and
    // destroyCalled_ prevents a second call.
    if (c->awoken_ && !c->destroyCalled_) {
        c->destroyCalled_ = true;
        c->OnDestroy();
    }
    ReleaseComponentSlot(owner, c);
}

void World::CallOnDestroy(GameObject* obj) {
    // indices, not iterators: OnDestroy may add components or children (they are born dying)
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        DisableComponent(c);
        if (c->awoken_ && !c->destroyCalled_) {
            c->destroyCalled_ = true;
            c->OnDestroy();
        }
    }
    for (size_t i = 0; i < obj->children_.size(); ++i)
        if (GameObject* ch = Resolve(obj->children_[i]))
            CallOnDestroy(ch);
}

void World::ReleaseObject(GameObject* obj) {
    // Releasing a child erases it from this children_ list through its Parent(), which is what
    // shortens the loop; an id that no longer resolves is popped directly.
    while (!obj->children_.empty()) {
        GameObject* ch = Resolve(obj->children_.back());
        if (ch)
            ReleaseObject(ch);
        else
            obj->children_.pop_back();
    }
    while (!obj->components_.empty()) {
        Component* c = obj->components_.back().get();
        DisableComponent(c);
        if (c->awoken_ && !c->destroyCalled_) {
            c->destroyCalled_ = true; // added by an OnDestroy after its pass
            c->OnDestroy();
        }
        ReleaseComponentSlot(obj, c);
    }
    if (GameObject* p = obj->Parent())
        std::erase(p->children_, obj->id_);
    else
        std::erase(roots_, obj->id_);
    std::erase(built_, obj->id_);
    if (onObjectFreed)
        onObjectFreed(obj->id_);
    // Looked up after the callback, which could create objects and so move the table.
    auto& slot = objects_[obj->id_.index];
    if (++slot.generation == 0)
        slot.generation = 1;
    freeObjects_.push_back(obj->id_.index);
    --liveObjects_;
    // The object is deleted last, because the lines above still read its id and parent.
    slot.obj.reset();
}

void World::FreeObject(GameObject* obj) {
    // OnDisable top-down as a deactivation would, then OnDestroy top-down while the whole subtree can still be
    // reached, then the slots go bottom-up
    if (obj->activeInHierarchy_) {
        // Cleared before Deactivate, so OnDisable sees the object as inactive and components added
        // there are not enabled.
        obj->activeInHierarchy_ = false;
        Deactivate(obj);
    }
    CallOnDestroy(obj);
    ReleaseObject(obj);
}

void World::FlushDestroyed() {
    // destroying may queue more (OnDestroy destroys others): loop until settled
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        // Each batch is moved out, since freeing may append to the pending lists; the outer loop
        // picks up what was added.
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto id : comps)
            if (Component* c = ResolveComponent(id))
                FreeComponent(c->owner_, c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto id : objs)
            if (GameObject* o = Resolve(id))
                FreeObject(o);
    }
    // Slides the live entries down in order and renumbers them: [A, null, B] becomes [A, B], and
    // B's updateSlot_ goes from 2 to 1. DisableComponent depends on that number.
    if (updateListDirty_) {
        size_t w = 0;
        for (size_t r = 0; r < updateList_.size(); ++r) {
            if (Component* c = updateList_[r]) {
                c->updateSlot_ = uint32_t(w);
                updateList_[w++] = c;
            }
        }
        updateList_.resize(w);
        updateListDirty_ = false;
    }
}

// Looks at roots only, so a child goes with its root whatever its own scene id.
void World::DestroyScene(int sceneId) {
    auto roots = roots_;
    for (auto id : roots)
        if (GameObject* o = Resolve(id); o && o->sceneId_ == sceneId)
            Destroy(o);
    FlushDestroyed();
}

// Takes all present roots, including those kept across loads.
void World::Clear() {
    auto roots = roots_;
    for (auto id : roots)
        if (GameObject* o = Resolve(id))
            Destroy(o);
    FlushDestroyed();
}

void World::RunStarts() {
    if (startQueue_.empty())
        return;
    // Components enabled by a Start go into the emptied queue and wait for the next call.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (size_t i = 0; i < queue.size(); ++i) {
        Component* c = queue[i];
        // a component removed meanwhile was taken out of the queue by FreeComponent; those disabled wait
        if (c->started_ || c->destroying_)
            continue;
        // Dropped from the queue, not lost: EnableComponent queues it again while started_ is
        // false.
        if (!c->IsActiveAndEnabled())
            continue;
        // Set before Start, so switching itself off and on in there does not queue it again.
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates() {
    // The count is fixed up front, so components enabled during this pass get their first Update
    // in a later one.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && !c->destroying_)
            c->Update();
    }
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto id : roots_)
        if (GameObject* o = Resolve(id))
            out.push_back(o);
    return out;
}

GameObject* World::FindActive(std::string_view name) const {
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* o) -> GameObject* {
        // Cuts off the whole branch, since nothing below an inactive or dying object can match.
        if (!o->activeInHierarchy_ || o->destroying_)
            return nullptr;
        if (o->name_ == name)
            return o;
        for (auto id : o->children_)
            if (GameObject* ch = Resolve(id))
                if (GameObject* f = walk(ch))
                    return f;
        return nullptr;
    };
    for (auto id : roots_)
        if (GameObject* o = Resolve(id))
            if (GameObject* f = walk(o))
                return f;
    return nullptr;
}

GameObject* World::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // For "/A/B/C" the head is "A" and the root's Find gets "B/C". Without a slash, substr takes
    // the whole path and the root itself is the answer.
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto id : roots_) {
        GameObject* o = Resolve(id);
        if (!o || o->destroying_ || o->name_ != head)
            continue;
        if (slash == std::string_view::npos)
            return o;
        // When this root lacks the rest of the path, the search goes on to other roots of the same
        // name.
        if (GameObject* f = o->Find(path.substr(slash + 1)))
            return f;
    }
    return nullptr;
}

} // namespace engine
