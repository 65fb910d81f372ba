#pragma once
#include <memory>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Engine;
class Routine;

/// A behaviour attached to a scene object.
///
/// Lifecycle, in this order: Awake (once, when created on an active object or when its object first becomes
/// active), OnEnable (each time it becomes enabled and active), Start (once, before its first Update), Update
/// (every frame while enabled and active), OnDisable, OnDestroy (once, at the end of the frame it was destroyed
/// in, only if it had awoken).
class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;
    SlotId Id() const { return id_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs the routine now until its first wait; it then resumes once a frame, owned by this component.
    void StartRoutine(Routine routine);

    /// A copy for a cloned object (fields copied, lifecycle state fresh).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    /// The registered type name (for scene files and the checker).
    virtual const char* TypeName() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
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
