#pragma once
#include <functional>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace OrvaneStudio {

/// Base of scene components of which one per type T lives in the process. The first instance keeps its object
/// across scene loads; a copy that a reloaded scene brings destroys its whole object at once.
template <class T> class PersistentSingleton : public engine::ComponentT<T> {
public:
    /// The one T: the registered one, else an active one found in the loaded scenes, else a new one on a new
    /// empty object.
    static T& Instance() {
        if (T* live = Live())
            return *live;
        auto& world = engine::Engine::Get().world;
        if (T* found = FindActive(world)) {
            Register(found);
            return *found;
        }
        auto* obj = world.Create(T::kTypeName);
        T* made = obj->template Add<T>();
        Register(made);
        return *made;
    }

    /// Registration runs here, before the object first becomes active; subclasses extend SingletonAwake.
    void Awake() final {
        T* self = static_cast<T*>(this);
        T* live = Live();
        if (live && live != self) {
            engine::Engine::Get().world.Destroy(&this->gameObject());
            return;
        }
        Register(self);
        engine::Engine::Get().world.KeepAcrossLoads(&this->gameObject());
        SingletonAwake();
    }

    void OnDestroy() override {
        if (Live() == static_cast<T*>(this))
            _instance = {};
        SingletonDestroy();
    }

protected:
    /// Awake of the surviving instance only.
    virtual void SingletonAwake() {}
    /// OnDestroy of any instance.
    virtual void SingletonDestroy() {}

    /// The registered instance (empty until the first one registers itself).
    static inline engine::Handle<T> _instance;

private:
    static void Register(T* t) {
        _instance = t;
        registered_ = t;
    }
    static T* Live() {
        T* t = _instance.Get();
        return (t && t == registered_ && !t->gameObject().IsDestroyed()) ? t : nullptr;
    }
    static inline T* registered_ = nullptr;
    static T* FindActive(engine::World& world) {
        std::function<T*(engine::GameObject*)> walk = [&](engine::GameObject* o) -> T* {
            if (!o->ActiveInHierarchy() || o->IsDestroyed())
                return nullptr;
            if (T* t = o->template Get<T>())
                return t;
            for (int i = 0; i < o->ChildCount(); ++i)
                if (engine::GameObject* ch = o->Child(i))
                    if (T* t = walk(ch))
                        return t;
            return nullptr;
        };
        for (engine::GameObject* root : world.RootObjects())
            if (T* t = walk(root))
                return t;
        return nullptr;
    }
};

} // namespace OrvaneStudio
