/*
 * Keeps the scene tree, its transforms and its active flags, and passes lifecycle changes on to
 * the world. Links are slot ids resolved through the world, whose root list serves as the child
 * list for objects without a parent. Only local transforms are stored: world values are worked out
 * by walking up the parents on each call, and the world setters convert back through the parent,
 * so nothing needs refreshing after a move.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Parent() const {
    return parent_ ? world_->Resolve(parent_) : nullptr;
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= int(children_.size()))
        return nullptr;
    return world_->Resolve(children_[size_t(index)]);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? Parent()->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), id_);
    return it == list.end() ? 0 : int(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? Parent()->children_ : world_->roots_;
    // The index counts places after the object is taken out: in [A, B, C], moving A to 2 erases it
    // first, finds 2 within the remaining size and gives [B, C, A].
    std::erase(list, id_);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, id_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == Parent())
        return;
    for (GameObject* p = parent; p; p = p->Parent())
        if (p == this)
            return; // never under its own child
    // World values are read while the old parent link still stands, because each of them walks up
    // through it.
    Vec3 wp = Position();
    Vec3 we = Euler();
    Vec3 ws = LossyScale();
    if (GameObject* old = Parent())
        std::erase(old->children_, id_);
    else
        std::erase(world_->roots_, id_);
    // a dying object moved out of its dying subtree still goes at the end of the frame
    if (destroying_)
        world_->pendingObjects_.push_back(id_);
    if (parent && parent->destroying_)
        world_->MarkDestroy(this); // and one moved into a dying subtree goes with it
    if (parent) {
        parent_ = parent->id_;
        parent->children_.push_back(id_);
        // The whole subtree takes the new parent's scene id, as children carry their own copy.
        // Becoming a root leaves the id as it was.
        if (sceneId_ != parent->sceneId_) {
            std::function<void(GameObject*)> mark = [&](GameObject* o) {
                o->sceneId_ = parent->sceneId_;
                for (auto id : o->children_)
                    if (GameObject* ch = world_->Resolve(id))
                        mark(ch);
            };
            mark(this);
        }
    } else {
        parent_ = {};
        world_->roots_.push_back(id_);
    }
    if (keepWorld) {
        SetPosition(wp);
        SetEuler(we);
        // The local scale is the old world scale divided by the new parent's: 6 under a parent of
        // 2 becomes 3. On an axis where the parent's scale is 0 the world value is stored
        // undivided.
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    if (pendingBuild_) {
        // a pending object moved out of its new subtree must still be settled when the build ends
        if ((!parent || !parent->pendingBuild_) &&
            std::find(world_->built_.begin(), world_->built_.end(), id_) == world_->built_.end())
            world_->built_.push_back(id_);
        activeInHierarchy_ = parentActive && activeSelf_;
    } else {
        // Comes last so that lifecycle calls find the new parent and placement already set.
        UpdateActiveInHierarchy(parentActive);
    }
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // During a build only the flags are brought up to date, through the whole subtree; lifecycle
    // calls wait until the build ends.
    if (pendingBuild_) {
        activeInHierarchy_ = now;
        for (auto id : children_)
            if (GameObject* ch = world_->Resolve(id))
                ch->UpdateActiveInHierarchy(now);
        return;
    }
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    if (now)
        world_->Activate(this);
    else
        world_->Deactivate(this);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on)
        return;
    activeSelf_ = on;
    GameObject* p = Parent();
    UpdateActiveInHierarchy(p ? p->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    // Each turn takes one name: "A/B" looks for A, then goes on with "B". Only the first living
    // child of that name is followed, with no return to a later namesake. An empty path gives the
    // object itself.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto id : cur->children_) {
            GameObject* ch = world_->Resolve(id);
            if (ch && !ch->destroying_ && ch->name_ == head) {
                next = ch;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDeep(std::string_view name) const {
    for (auto id : children_) {
        GameObject* ch = world_->Resolve(id);
        if (!ch || ch->destroying_)
            continue;
        if (ch->name_ == name)
            return ch;
        if (GameObject* f = ch->FindDeep(name))
            return f;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    GameObject* p = Parent();
    return p ? p->Path() + "/" + name_ : name_;
}

Affine2 GameObject::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    for (GameObject* p = Parent(); p; p = p->Parent())
        m = p->LocalMatrix() * m;
    return m;
}

Vec3 GameObject::Position() const {
    GameObject* p = Parent();
    if (!p)
        return localPosition_;
    Vec2 xy = p->WorldMatrix().Apply(localPosition_.xy());
    return {xy.x, xy.y, p->Position().z + localPosition_.z};
}

void GameObject::SetPosition(Vec3 wp) {
    GameObject* p = Parent();
    if (!p) {
        localPosition_ = wp;
        return;
    }
    // Undoes Position: xy goes back through the parent's inverse matrix, z is a plain difference.
    // If the parent's x or y scale is 0, Inverse returns zeros and local xy becomes 0, 0.
    Vec2 xy = p->WorldMatrix().Inverse().Apply(wp.xy());
    localPosition_ = {xy.x, xy.y, wp.z - p->Position().z};
}

Vec3 GameObject::Euler() const {
    Vec3 e = localEuler_;
    for (GameObject* p = Parent(); p; p = p->Parent())
        e = e + p->localEuler_;
    return e;
}

void GameObject::SetEuler(Vec3 e) {
    GameObject* p = Parent();
    localEuler_ = p ? e - p->Euler() : e;
}

Vec3 GameObject::LossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = Parent(); p; p = p->Parent())
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Registered after it is in the list, since registering can run Awake at once and Awake may
    // look for components on its object.
    world_->RegisterComponent(this, raw);
    return raw;
}

Component* GameObject::GetByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroying_ && typeName == c->TypeName())
            return c.get();
    return nullptr;
}

// --- Component --------------------------------------------------------------

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    // a dying component is never re-enabled; inactive or still-building objects enable it when they activate
    if (!owner_ || !owner_->activeInHierarchy_ || owner_->pendingBuild_ || (on && destroying_))
        return;
    if (on) {
        if (!awoken_) {
            // Set before the call, so an Awake that switches the component off and on again does
            // not run a second time.
            awoken_ = true;
            Awake();
        }
        owner_->world_->EnableComponent(this);
    } else {
        owner_->world_->DisableComponent(this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy_ && !destroying_;
}

} // namespace engine
