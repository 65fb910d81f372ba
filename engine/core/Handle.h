#pragma once
#include <cstdint>

namespace engine {

class GameObject;
class Component;

/// Identifies an object or component slot; a stale id (slot reused or freed) is detected by its generation.
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0; ///< 0 never names a live slot
    constexpr bool operator==(const SlotId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

/// Resolves a slot id to a live object or component, or null once it is gone.
GameObject* ResolveObject(SlotId id);
Component* ResolveComponent(SlotId id);

/// A handle kept across frames. Reads as null once the object or component is destroyed.
template <class T> class Handle {
public:
    /// A handle that reads null.
    Handle() = default;
    /// A handle to a live object or component.
    Handle(T* p); // NOLINT: implicit from a live pointer, as game code writes `Handle<Image> fill = image;`
    /// The object or component, or null once it is gone.
    T* Get() const;
    /// Member access to a live target.
    T* operator->() const { return Get(); }
    /// The live target.
    T& operator*() const { return *Get(); }
    /// The target is still there.
    explicit operator bool() const { return Get() != nullptr; }
    /// The slot id it names.
    SlotId Id() const { return id_; }
    /// Names the same slot and generation.
    bool operator==(const Handle& o) const { return id_ == o.id_; }

private:
    SlotId id_{};
    T* ptr_ = nullptr;
};

} // namespace engine
