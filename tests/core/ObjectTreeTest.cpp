/*
 * Checks the tree of GameObjects that an Engine's world holds: sibling order, lookups, transforms,
 * inherited activity, cloning, and destruction at the end of a frame. The tests need no booted
 * scene except the last, which loads two scenes to see what outlives a load. Raw pointers serve
 * while an object is alive; where a test looks past its destruction it holds a Handle, which turns
 * false once the object is gone.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Compares per component with a tolerance, because composed rotations and scales go through float
// arithmetic; plainly copied values are compared with == instead.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Marker : ComponentT<Marker> {
    static constexpr const char* kTypeName = "Marker";
    int value = 0;
};

struct Other : ComponentT<Other> {
    static constexpr const char* kTypeName = "Other";
};

} // namespace

TEST(ObjectTree, ChildrenKeepOrderAndSiblingIndexMovesThem) {
    Engine e;
    GameObject* root = e.world.Create("Root");
    GameObject* a = e.world.Create("A", root);
    GameObject* b = e.world.Create("B", root);
    GameObject* c = e.world.Create("C", root);
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->Child(0), a);
    EXPECT_EQ(root->Child(2), c);
    // One past the end gives null rather than failing.
    EXPECT_EQ(root->Child(3), nullptr);
    EXPECT_EQ(b->SiblingIndex(), 1);

    // The order goes from A, B, C to C, A, B; the others shift up one place.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    EXPECT_EQ(b->SiblingIndex(), 2);
    // From C, A, B this leaves C, B, A.
    a->SetSiblingIndex(99); // clamped to the last place
    EXPECT_EQ(root->Child(2), a);

    // roots are ordered too
    GameObject* other = e.world.Create("Other");
    EXPECT_EQ(root->SiblingIndex(), 0);
    EXPECT_EQ(other->SiblingIndex(), 1);
}

TEST(ObjectTree, FindByNameAndPath) {
    Engine e;
    GameObject* root = e.world.Create("Canvas");
    GameObject* panel = e.world.Create("Panel", root);
    GameObject* btn = e.world.Create("Button-1", panel);
    GameObject* hidden = e.world.Create("Hidden", panel);
    hidden->SetActive(false);

    EXPECT_EQ(root->Find("Panel/Button-1"), btn);
    EXPECT_EQ(root->Find("Panel/Nope"), nullptr);
    // Find wants the path below root, while FindDeep gets a bare name and reaches it two levels
    // down.
    EXPECT_EQ(root->FindDeep("Button-1"), btn);
    EXPECT_EQ(e.world.FindPath("Canvas/Panel/Button-1"), btn);
    EXPECT_EQ(e.world.FindPath("/Canvas/Panel"), panel);
    EXPECT_EQ(e.world.FindPath("Canvas/Panel/Hidden"), hidden); // paths reach inactive objects
    EXPECT_EQ(e.world.FindActive("Button-1"), btn);
    // FindActive skips the object that the path lookup above did reach.
    EXPECT_EQ(e.world.FindActive("Hidden"), nullptr);
    EXPECT_EQ(btn->Path(), "Canvas/Panel/Button-1");
}

TEST(ObjectTree, WorldTransformComposesPositionRotationScale) {
    Engine e;
    GameObject* parent = e.world.Create("Parent");
    parent->SetLocalPosition({10, 0, 1});
    parent->SetLocalEuler({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    GameObject* child = e.world.Create("Child", parent);
    child->SetLocalPosition({1, 0, 0.5f});
    child->SetLocalEuler({0, 0, 45});
    child->SetLocalScale({0.5f, 3, 1});

    // (1,0) scaled by 2 then turned a quarter left lands 2 above the parent
    ExpectNear(child->Position(), {10, 2, 1.5f});
    // Angles add, 90 + 45, and scales multiply per axis: 2 * 0.5 = 1 and 2 * 3 = 6.
    ExpectNear(child->Euler(), {0, 0, 135});
    ExpectNear(child->LossyScale(), {1, 6, 1});

    // Setting a world position runs the parent's transform backwards: (8, 0, 3) - (10, 0, 1) =
    // (-2, 0, 2), turned by -90 degrees it is (0, 2, 2), and divided by the scale (2, 2, 1) it is
    // (0, 1, 2).
    child->SetPosition({8, 0, 3});
    ExpectNear(child->Position(), {8, 0, 3});
    ExpectNear(child->LocalPosition(), {0, 1, 2});
    child->SetEuler({0, 0, 100});
    ExpectNear(child->LocalEuler(), {0, 0, 10});
}

TEST(ObjectTree, ReparentKeepsWorldOrLocalPlacement) {
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keep world" : "keep local");
        Engine e;
        GameObject* obj = e.world.Create("Obj");
        obj->SetLocalPosition({3, 4, 0});
        obj->SetLocalEuler({0, 0, 30});
        GameObject* target = e.world.Create("Target");
        target->SetLocalPosition({4, 5, 0});
        target->SetLocalEuler({0, 0, 10});
        obj->SetParent(target, keepWorld);
        EXPECT_EQ(obj->Parent(), target);
        EXPECT_EQ(target->Child(0), obj);
        if (keepWorld) {
            ExpectNear(obj->Position(), {3, 4, 0});
            ExpectNear(obj->Euler(), {0, 0, 30});
        } else {
            ExpectNear(obj->LocalPosition(), {3, 4, 0});
            // The local 30 degrees are kept and the target's 10 are added on top.
            ExpectNear(obj->Euler(), {0, 0, 40});
        }
    }
}

TEST(ObjectTree, ReparentUnderTransformedParentKeepsWorldPlacement) {
    Engine e;
    GameObject* parent = e.world.Create("P");
    parent->SetLocalPosition({2, 1, 0});
    parent->SetLocalEuler({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    GameObject* obj = e.world.Create("Obj");
    obj->SetLocalPosition({5, -3, 0});
    obj->SetLocalEuler({0, 0, 10});
    obj->SetLocalScale({4, 4, 1});
    obj->SetParent(parent, true);
    ExpectNear(obj->Position(), {5, -3, 0});
    ExpectNear(obj->Euler(), {0, 0, 10});
    ExpectNear(obj->LossyScale(), {4, 4, 1});
    // Keeping a world scale of 4 under a parent scaled by 2 needs a local scale of 4 / 2 = 2.
    ExpectNear(obj->LocalScale(), {2, 2, 1});

    // back to a root, still in place; and never under its own descendant
    GameObject* grandchild = e.world.Create("G", obj);
    // P is above G, so this call changes nothing; accepting it would close a loop in the tree.
    parent->SetParent(grandchild);
    EXPECT_EQ(parent->Parent(), nullptr);
    obj->SetParent(nullptr, true);
    ExpectNear(obj->Position(), {5, -3, 0});
    ExpectNear(obj->LocalPosition(), {5, -3, 0});
    EXPECT_EQ(parent->ChildCount(), 0);
    // Becoming a root again puts it after P, at the end of the roots.
    EXPECT_EQ(obj->SiblingIndex(), 1);
}

TEST(ObjectTree, ActiveInHierarchyFollowsParents) {
    Engine e;
    GameObject* a = e.world.Create("A");
    GameObject* b = e.world.Create("B", a);
    GameObject* c = e.world.Create("C", b);
    c->SetActive(false);
    a->SetActive(false);
    EXPECT_FALSE(b->ActiveInHierarchy());
    // The parent's state does not touch b's own flag, which is why switching a back on restores b
    // without further calls.
    EXPECT_TRUE(b->ActiveSelf());
    a->SetActive(true);
    EXPECT_TRUE(b->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy()); // its own flag still holds it back
    c->SetActive(true);
    EXPECT_TRUE(c->ActiveInHierarchy());

    // a child created under an inactive parent, and an object moved under one
    a->SetActive(false);
    GameObject* d = e.world.Create("D", b);
    EXPECT_FALSE(d->ActiveInHierarchy());
    GameObject* loose = e.world.Create("Loose");
    loose->SetParent(b);
    EXPECT_FALSE(loose->ActiveInHierarchy());
    // Back at the root nothing above holds it down, and its own flag was never cleared.
    loose->SetParent(nullptr);
    EXPECT_TRUE(loose->ActiveInHierarchy());
}

TEST(ObjectTree, CloneCopiesTreeComponentsAndFlags) {
    Engine e;
    GameObject* templ = e.world.Create("Cake");
    templ->SetLocalPosition({1, 2, 0});
    templ->SetLocalScale({3, 3, 1});
    templ->Add<Marker>()->value = 7;
    GameObject* layer = e.world.Create("Layer", templ);
    layer->Add<Marker>()->value = 8;
    layer->Get<Marker>()->SetEnabled(false);
    GameObject* off = e.world.Create("Off", templ);
    off->SetActive(false);
    GameObject* holder = e.world.Create("Holder");
    holder->SetLocalPosition({10, 0, 0});

    GameObject* copy = e.world.Clone(*templ, holder);
    ASSERT_NE(copy, templ);
    EXPECT_EQ(copy->Name(), "Cake");
    EXPECT_EQ(copy->Parent(), holder);
    EXPECT_EQ(copy->LocalPosition(), (Vec3{1, 2, 0})); // placed like the template, locally
    EXPECT_EQ(copy->LocalScale(), (Vec3{3, 3, 1}));
    ASSERT_EQ(copy->ChildCount(), 2);
    EXPECT_EQ(copy->Child(0)->Name(), "Layer");
    Marker* m = copy->Get<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, templ->Get<Marker>());
    EXPECT_EQ(m->value, 7);
    // The copied component must belong to the copy; a member-wise copy that kept the old owner
    // would fail here.
    EXPECT_EQ(&m->gameObject(), copy);
    EXPECT_FALSE(copy->Child(0)->Get<Marker>()->enabled());
    EXPECT_EQ(copy->Child(0)->Get<Marker>()->value, 8);
    EXPECT_FALSE(copy->Child(1)->ActiveSelf());
    EXPECT_FALSE(copy->Child(1)->ActiveInHierarchy());

    // the copy is independent of its template
    m->value = 1;
    EXPECT_EQ(templ->Get<Marker>()->value, 7);

    // cloned under itself: one copy of what was there before
    GameObject* inside = e.world.Clone(*templ, templ);
    // Two children plus the copy. The copy has the original two and not itself, so the new branch
    // was not walked while being filled.
    EXPECT_EQ(templ->ChildCount(), 3);
    EXPECT_EQ(inside->ChildCount(), 2);
    size_t before = e.world.ObjectCount();
    // After the clone above, the template's children are Layer, Off and the inner Cake, which has
    // two children itself.
    e.world.Clone(*templ, templ->Child(0)); // into a descendant: 1 + 3 children + 2 grandchildren
    EXPECT_EQ(e.world.ObjectCount(), before + 6);
}

TEST(ObjectTree, CloneOfInactiveTemplateHasInactiveChildren) {
    Engine e;
    GameObject* templ = e.world.Create("Prefab");
    GameObject* inner = e.world.Create("Inner", templ);
    e.world.Create("Deep", inner);
    // Inner and Deep keep their own flags on; they are inactive through Prefab alone, so switching
    // on the copy's root is enough to wake both.
    templ->SetActive(false);

    GameObject* copy = e.world.Clone(*templ);
    EXPECT_FALSE(copy->ActiveInHierarchy());
    EXPECT_FALSE(copy->Find("Inner")->ActiveInHierarchy());
    EXPECT_FALSE(copy->Find("Inner/Deep")->ActiveInHierarchy());
    copy->SetActive(true);
    EXPECT_TRUE(copy->Find("Inner/Deep")->ActiveInHierarchy());
}

TEST(ObjectTree, DestroyTakesEffectAtEndOfFrameWithChildren) {
    Engine e;
    GameObject* a = e.world.Create("A");
    GameObject* b = e.world.Create("B", a);
    GameObject* keep = e.world.Create("Keep");
    // Handles, because the test asks about both objects after the frame that frees them.
    Handle<GameObject> ha = a, hb = b;
    size_t before = e.world.ObjectCount();

    e.world.Destroy(a);
    EXPECT_TRUE(ha); // still there until the frame ends
    // The mark spreads to children at once, although removal waits.
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_EQ(e.world.FindActive("A"), nullptr);
    e.Frame(kFixedStep);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
    EXPECT_EQ(e.world.ObjectCount(), before - 2);
    // Keep moves up from 1 to 0 when the root before it goes.
    EXPECT_EQ(keep->SiblingIndex(), 0);

    // destroying a child leaves the parent's other children in order
    GameObject* p = e.world.Create("P");
    GameObject* c0 = e.world.Create("C0", p);
    GameObject* c1 = e.world.Create("C1", p);
    GameObject* c2 = e.world.Create("C2", p);
    e.world.Destroy(c1);
    e.Frame(kFixedStep);
    ASSERT_EQ(p->ChildCount(), 2);
    EXPECT_EQ(p->Child(0), c0);
    EXPECT_EQ(p->Child(1), c2);
    EXPECT_EQ(c2->SiblingIndex(), 1);

    // a child taken out of a dying parent goes all the same
    GameObject* dying = e.world.Create("Dying");
    Handle<GameObject> rescued = e.world.Create("Rescued", dying);
    e.world.Destroy(dying);
    // Rescued was marked together with its parent, and moving it does not take the mark off.
    rescued->SetParent(p);
    e.Frame(kFixedStep);
    EXPECT_FALSE(rescued);
    EXPECT_EQ(p->ChildCount(), 2);
}

TEST(ObjectTree, RemovingOneComponentLeavesTheOthers) {
    Engine e;
    GameObject* o = e.world.Create("O");
    Marker* m = o->Add<Marker>();
    Other* other = o->Add<Other>();
    Handle<Marker> hm = m;
    e.world.Destroy(m);
    EXPECT_EQ(o->Get<Marker>(), nullptr); // hidden from lookups at once
    EXPECT_TRUE(hm);
    e.Frame(kFixedStep);
    EXPECT_FALSE(hm);
    EXPECT_EQ(o->Get<Other>(), other);
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_EQ(o->GetByTypeName("Other"), other);
}

TEST(ObjectTree, KeptObjectsSurviveSceneLoads) {
    Engine e;
    Handle<GameObject> kept, sceneObj, keptChild;
    e.scenes.SetBuildList({"One", "Two"});
    e.scenes.RegisterBuilder("One", [&](Engine& en) {
        GameObject* music = en.world.Create("GamePlayMusicPlayer");
        keptChild = en.world.Create("Track", music);
        GameObject* nested = en.world.Create("Holder");
        GameObject* inner = en.world.Create("Ads", nested);
        inner->SetLocalPosition({1, 1, 0});
        nested->SetLocalPosition({2, 0, 0});
        en.world.KeepAcrossLoads(music);
        en.world.KeepAcrossLoads(inner); // a nested object becomes a root, in place
        // Handles are taken inside the builder; the test reads them after the scene they came from
        // has been left.
        kept = music;
        sceneObj = nested;
    });
    e.scenes.RegisterBuilder("Two", [](Engine& en) { en.world.Create("Menu"); });
    e.Boot();
    e.scenes.Load("Two");
    e.Frame(kFixedStep);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_FALSE(sceneObj);
    // Found by its bare name since it no longer sits below Holder, which went with scene One.
    GameObject* ads = e.world.FindPath("Ads");
    ASSERT_NE(ads, nullptr);
    // Its offset inside Holder, (1, 1, 0), plus Holder's (2, 0, 0) gives the place it keeps as a
    // root.
    EXPECT_EQ(ads->Position(), (Vec3{3, 1, 0}));
    EXPECT_NE(e.world.FindActive("Menu"), nullptr);
    e.scenes.Load("One");
    e.Frame(kFixedStep);
    EXPECT_TRUE(kept);
    // Menu was not marked to be kept, so it goes with scene Two.
    EXPECT_EQ(e.world.FindActive("Menu"), nullptr);
}
