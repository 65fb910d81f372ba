#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;

/// A named scene object: a place in the tree, a transform, an active flag and components.
class GameObject {
public:
    /// The object's name (roles are often recognised by it).
    const std::string& Name() const { return name_; }
    /// Renames the object.
    void SetName(std::string name) { name_ = std::move(name); }
    /// Slot id (what handles keep).
    SlotId Id() const { return id_; }
    /// The world that owns it.
    World& world() const { return *world_; }
    /// Id of the scene that owns it (a surviving object belongs to the kept-objects scene).
    int SceneId() const { return sceneId_; }
    /// Destroy was called on it or an ancestor (it goes at the end of the frame).
    bool IsDestroyed() const { return destroying_; }

    // --- tree ---------------------------------------------------------------
    /// The parent, or null for a root.
    GameObject* Parent() const;
    /// Number of children.
    int ChildCount() const { return int(children_.size()); }
    /// Child by position (null when out of range).
    GameObject* Child(int index) const;
    /// Position among the parent's children (or among the scene roots).
    int SiblingIndex() const;
    /// Moves it to this position among its siblings (clamped).
    void SetSiblingIndex(int index);
    /// Moves under another parent (null: a root); keepWorld keeps the world placement.
    void SetParent(GameObject* parent, bool keepWorld = true);
    /// Finds a descendant by relative path "A/B/C" (each part a child name).
    GameObject* Find(std::string_view path) const;
    /// Finds the first descendant (depth first) with this name.
    GameObject* FindDeep(std::string_view name) const;
    /// "Root/Child/Grandchild".
    std::string Path() const;

    // --- active flag --------------------------------------------------------
    /// Its own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Sets its own flag; components of what becomes (in)active get their lifecycle calls at once.
    void SetActive(bool on);

    // --- transform ----------------------------------------------------------
    /// Position relative to the parent.
    Vec3 LocalPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    /// Rotation relative to the parent, Euler degrees.
    Vec3 LocalEuler() const { return localEuler_; }
    /// Sets the rotation relative to the parent, Euler degrees.
    void SetLocalEuler(Vec3 e) { localEuler_ = e; }
    /// Scale relative to the parent.
    Vec3 LocalScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    /// World position.
    Vec3 Position() const;
    /// Places it at a world position.
    void SetPosition(Vec3 p);
    /// World rotation, Euler degrees (the parents' angles add up).
    Vec3 Euler() const;
    /// Sets the world rotation, Euler degrees.
    void SetEuler(Vec3 e);
    /// Product of the scales up the tree.
    Vec3 LossyScale() const;
    /// Local-to-world placement in the xy plane.
    Affine2 WorldMatrix() const;
    /// Placement relative to the parent in the xy plane.
    Affine2 LocalMatrix() const { return Affine2::Compose(localPosition_, localEuler_, localScale_); }

    // --- components ---------------------------------------------------------
    /// Adds a new component of type T (lifecycle as described on Component).
    template <class T, class... Args> T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    /// Adds a component made elsewhere (scene loader, clone).
    Component* AddComponent(std::unique_ptr<Component> c);
    /// The first component of type T not being destroyed, or null.
    template <class T> T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_)
                return t;
        return nullptr;
    }
    /// Get<T> on itself, then depth first on its children (inactive ones only when asked).
    template <class T> T* GetInChildren(bool includeInactive = false) const {
        if (auto* t = Get<T>())
            return t;
        for (auto id : children_)
            if (auto* ch = ResolveObject(id); ch && (includeInactive || ch->activeSelf_))
                if (auto* t = ch->GetInChildren<T>(includeInactive))
                    return t;
        return nullptr;
    }
    /// The first component with this registered type name, or null.
    Component* GetByTypeName(std::string_view typeName) const;
    /// Every component, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Component;
    GameObject() = default;
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    SlotId id_{};
    World* world_ = nullptr;
    SlotId parent_{};
    std::vector<SlotId> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // the transform and the flags a tween checks before writing it share a cache line
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool pendingBuild_ = false; ///< created inside a build that has not ended yet
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    int sceneId_ = 0;
};

} // namespace engine

namespace engine {

template <class T> Handle<T>::Handle(T* p) {
    if (p) {
        id_ = p->Id();
        ptr_ = p;
    }
}

template <class T> T* Handle<T>::Get() const {
    if (!id_)
        return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return ResolveObject(id_);
    } else {
        return ResolveComponent(id_) == static_cast<Component*>(ptr_) ? ptr_ : nullptr;
    }
}

} // namespace engine
