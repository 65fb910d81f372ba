#pragma once
#include <memory>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Engine;
class Routine;
class Drawable;

/// A behaviour attached to a scene object.
///
/// Lifecycle of one component: Awake (once) -> OnEnable -> Start (once) -> Update every frame -> OnDisable ->
/// OnDestroy (once). Precisely:
/// - Awake runs when the component is added to an object active in the hierarchy, else when its object first
///   becomes active; it runs even if the component is disabled. OnEnable follows at once if it is enabled, and
///   again each time it is re-enabled or its object re-activated (OnDisable in between).
/// - Inside a scene build or a Clone nothing runs until the build ends; then objects go in tree order (each
///   object's components in the order they were added, Awake then OnEnable for each, then its children depth
///   first). A scene is built at the end of a frame (Boot: before the first), so Awake/OnEnable see load time.
/// - Start runs at the beginning of the next frame (before any Update, in the order components were enabled),
///   only if the component is still enabled and active; a component added at run time therefore gets its first
///   Update on the frame after it was added. Update runs in the order components were enabled.
/// - Destroy (of the component or its object) takes effect at the end of the frame: no Update after it is
///   called. For a destroyed object, OnDisable runs for its active subtree top-down (as a deactivation does),
///   then OnDestroy for the whole subtree top-down while every object in it can still be reached, then the
///   slots are freed. OnDestroy runs only for components that awoke. A scene being left is destroyed like this
///   before the next scene is built.
/// - Routines started by the component are destroyed with it and never resume after Destroy was called; they
///   keep running while it is disabled or its object inactive.
class Component {
public:
    virtual ~Component() = default;

    /// The object it is attached to.
    GameObject& gameObject() const { return *owner_; }
    /// The running engine.
    Engine& engine() const;
    /// Slot id (what handles keep).
    SlotId Id() const { return id_; }
    /// Destroy was called on it or its object (it goes at the end of the frame).
    bool IsDestroyed() const { return destroying_; }

    /// Its enabled flag.
    bool enabled() const { return enabled_; }
    /// Enables or disables it (OnEnable/OnDisable at once when its object is active).
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs the routine now until its first wait; it then resumes once a frame, owned by this component.
    void StartRoutine(Routine routine);

    /// A copy for a cloned object (fields copied, lifecycle state fresh).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    /// The registered type name (for scene files and the checker).
    virtual const char* TypeName() const = 0;
    /// What it draws, or changes in how its object is drawn; null for most (engine/render/Drawable.h).
    virtual Drawable* AsDrawable() { return nullptr; }

    /// Once, when it first lives on an active object.
    virtual void Awake() {}
    /// Each time it becomes enabled and active.
    virtual void OnEnable() {}
    /// Once, at the start of the frame after it was first enabled.
    virtual void Start() {}
    /// Every frame while enabled and active.
    virtual void Update() {}
    /// Each time it stops being enabled and active.
    virtual void OnDisable() {}
    /// Once, when it goes (only if it awoke).
    virtual void OnDestroy() {}

protected:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    SlotId id_{};
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; ///< OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool destroyCalled_ = false;
    uint32_t updateSlot_ = UINT32_MAX;
};

/// Base for concrete components: supplies the copy and the type name.
template <class Derived> class ComponentT : public Component {
public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const char* TypeName() const override { return Derived::kTypeName; }
};

} // namespace engine
