/*
 * Shows that a handle reads null once its target is destroyed, even after a new object or
 * component has taken over the same slot. The tests create and destroy through the engine's world,
 * run a frame, and then read the old handles.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {
struct Tag : ComponentT<Tag> {
    static constexpr const char* kTypeName = "Tag";
};
} // namespace

TEST(Handles, ReadNullAfterDestroyAndAfterSlotReuse) {
    Engine e;
    GameObject* a = e.world.Create("A");
    Tag* t = a->Add<Tag>();
    Handle<GameObject> ha = a;
    Handle<Tag> ht = t;
    Handle<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(ha.Get(), a);
    EXPECT_EQ(ht.Get(), t);
    EXPECT_EQ(ht->Id(), t->Id());

    e.world.Destroy(a);
    e.Frame(kFixedStep);
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_EQ(ht.Get(), nullptr);

    // the freed slots are reused by the next object and component: the old handles stay null
    GameObject* b = e.world.Create("B");
    Tag* u = b->Add<Tag>();
    // The index is the same as before, so the old handles have to tell occupants apart by more
    // than the index.
    EXPECT_EQ(b->Id().index, ha.Id().index);
    EXPECT_EQ(u->Id().index, ht.Id().index);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(ht);
    EXPECT_EQ(Handle<GameObject>(b).Get(), b);
    EXPECT_FALSE(Handle<GameObject>(b) == ha);
}

TEST(Handles, ComponentHandleOfARemovedComponentReadsNull) {
    Engine e;
    GameObject* a = e.world.Create("A");
    Tag* t = a->Add<Tag>();
    Handle<Tag> ht = t;
    e.world.Destroy(t);
    e.Frame(kFixedStep);
    EXPECT_FALSE(ht);
    EXPECT_EQ(Handle<GameObject>(a).Get(), a);
    // many cycles through the same slot never revive an old handle
    std::vector<Handle<Tag>> old;
    for (int i = 0; i < 50; ++i) {
        Tag* x = a->Add<Tag>();
        old.push_back(x);
        e.world.Destroy(x);
        e.Frame(kFixedStep);
    }
    Tag* live = a->Add<Tag>();
    // Checked while a live component is in place, so a handle that came back to life would show.
    for (auto& h : old)
        EXPECT_FALSE(h);
    EXPECT_TRUE(Handle<Tag>(live));
}
