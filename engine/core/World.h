#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// Scene id of objects kept across scene loads.
constexpr int kKeptSceneId = -1;

/// Owns every scene object and component; runs their lifecycle.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Creates an active object under parent (null: a root of the current scene).
    GameObject* Create(std::string name, GameObject* parent = nullptr);
    /// Deep copy of a template and its components, under parent (null: a root), placed like the template locally.
    GameObject* Clone(const GameObject& templ, GameObject* parent = nullptr);
    /// Destroys at the end of the frame, with its children.
    void Destroy(GameObject* obj);
    /// Removes one component at the end of the frame.
    void Destroy(Component* c);
    /// Keeps a root object (and its children) across scene loads.
    void KeepAcrossLoads(GameObject* obj);

    /// First object with this name, searched depth first from the roots, active ones only (like a player sees).
    GameObject* FindActive(std::string_view name) const;
    /// Object at "Root/Child/..." from the roots, active or not.
    GameObject* FindPath(std::string_view path) const;
    const std::vector<SlotId>& Roots() const { return roots_; }
    std::vector<GameObject*> RootObjects() const;

    GameObject* Resolve(SlotId id) const;
    Component* ResolveComponent(SlotId id) const;

    /// While building (scene load, clone) lifecycle calls wait; EndBuild runs Awake/OnEnable in tree order.
    void BeginBuild();
    void EndBuild();

    /// Scene id given to new roots.
    void SetCurrentSceneId(int id) { currentSceneId_ = id; }
    int CurrentSceneId() const { return currentSceneId_; }
    /// Destroys every object of that scene now (scene unload).
    void DestroyScene(int sceneId);
    /// Destroys everything now.
    void Clear();

    // --- frame phases -------------------------------------------------------
    void RunStarts();
    void RunUpdates();
    /// Destroys what was marked this frame and compacts the update list.
    void FlushDestroyed();

    size_t ObjectCount() const { return liveObjects_; }

    /// Called just before an object's slot is freed (routines and tweens drop what it owned).
    std::function<void(SlotId)> onObjectFreed;
    /// Called just before a component's slot is freed (the routines it started stop).
    std::function<void(SlotId)> onComponentFreed;

private:
    friend class GameObject;
    friend class Component;
    struct ObjSlot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 1;
    };
    struct CompSlot {
        Component* comp = nullptr;
        uint32_t generation = 1;
    };

    SlotId AllocObject(std::unique_ptr<GameObject> obj);
    SlotId AllocComponent(Component* c);
    void RegisterComponent(GameObject* owner, Component* c);
    void Activate(GameObject* obj);   // lifecycle for an object that became active in hierarchy
    void Deactivate(GameObject* obj); // OnDisable for an object that left the active hierarchy
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void MarkDestroy(GameObject* obj);
    void FreeObject(GameObject* obj);
    void FreeComponent(GameObject* owner, Component* c);
    void ReleaseComponentSlot(GameObject* owner, Component* c);
    void CallOnDestroy(GameObject* obj);
    void ReleaseObject(GameObject* obj);
    GameObject* CloneInto(const GameObject& templ, GameObject* parent);

    std::vector<ObjSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<CompSlot> components_;
    std::vector<uint32_t> freeComponents_;
    std::vector<SlotId> roots_;
    std::vector<Component*> updateList_;
    std::vector<Component*> startQueue_;
    std::vector<SlotId> pendingObjects_;
    std::vector<SlotId> pendingComponents_;
    std::vector<SlotId> built_;
    std::vector<SlotId> cloneMade_; ///< objects made by the Clone running now
    int building_ = 0;
    int currentSceneId_ = 0;
    size_t liveObjects_ = 0;
    bool updateListDirty_ = false;
};

} // namespace engine
