/*
 * Drives an Engine frame by frame and compares the exact order of component callbacks with an
 * expected list. Recorder components append their calls to a vector owned by the fixture and
 * reached through the global gCalls; Take hands the log over and empties it, so an expectation
 * covers what happened since the previous Take. Adder, Killer and Chain change the world from
 * inside callbacks. Setup frames are often run just to get Awake and Start out of the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

std::vector<std::string>* gCalls = nullptr;

/// Writes "<tag>.<phase>" for every lifecycle call; Update only on the frames asked for.
struct Recorder : ComponentT<Recorder> {
    static constexpr const char* kTypeName = "Recorder";
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    bool logUpdates = true;
    void Note(const char* phase) {
        if (gCalls)
            gCalls->push_back(tag + "." + phase);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates)
            Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> calls;
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

// Adds a Recorder to its own object from inside Update, once. The "added" entry is written after
// Add returns, so the log shows which callbacks ran within Add itself.
struct Adder : ComponentT<Adder> {
    static constexpr const char* kTypeName = "Adder";
    bool done = false;
    void Update() override {
        if (done)
            return;
        done = true;
        gameObject().Add<Recorder>("late");
        gCalls->push_back("added");
    }
};
// Destroys its victim in its own Update, then forgets the pointer, so a later frame cannot pass on
// a component that is already gone.
struct Killer : ComponentT<Killer> {
    static constexpr const char* kTypeName = "Killer";
    Component* victim = nullptr;
    void Update() override {
        if (victim)
            engine().world.Destroy(victim);
        victim = nullptr;
    }
};
// While being destroyed it queues another object for destruction, then adds a component and a
// child to its own dying object, so the world's cleanup has to cope with work that arrives during
// cleanup.
struct Chain : ComponentT<Chain> {
    static constexpr const char* kTypeName = "Chain";
    GameObject* next = nullptr;
    void OnDestroy() override {
        if (next)
            engine().world.Destroy(next);
        gameObject().Add<Recorder>("born-dying");
        engine().world.Create("LateChild", &gameObject());
    }
};

} // namespace

TEST_F(LifecycleTest, SceneBuildAwakensInTreeOrderThenStartsOnFirstFrame) {
    Engine e;
    e.scenes.SetBuildList({"S"});
    e.scenes.RegisterBuilder("S", [&](Engine& en) {
        GameObject* a = en.world.Create("A");
        a->Add<Recorder>("a1");
        a->Add<Recorder>("a2");
        GameObject* b = en.world.Create("B", a);
        b->Add<Recorder>("b");
        GameObject* off = en.world.Create("Off", a);
        off->Add<Recorder>("off");
        off->SetActive(false);
        en.world.Create("C")->Add<Recorder>("c")->SetEnabled(false);
        // nothing runs while the scene is being built
        EXPECT_TRUE(calls.empty());
    });
    e.Boot();
    // Off was deactivated before the build ended, so its recorder stays silent; c is disabled,
    // which holds back OnEnable but not Awake.
    EXPECT_EQ(Take(),
              (Calls{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable", "c.Awake"}));
    e.Frame(kFixedStep);
    // Every pending Start runs before the first Update, rather than object by object.
    EXPECT_EQ(Take(), (Calls{"a1.Start", "a2.Start", "b.Start", "a1.Update", "a2.Update", "b.Update"}));
    e.Frame(kFixedStep);
    EXPECT_EQ(Take(), (Calls{"a1.Update", "a2.Update", "b.Update"}));

    // an object activated later awakens then; a disabled component awoke with its object and enables later
    e.world.FindPath("A/Off")->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"off.Awake", "off.OnEnable"}));
    e.world.FindPath("C")->Get<Recorder>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));
    e.Frame(kFixedStep);
    // The two late starters run Start ahead of even a1's Update, then take their places in the
    // update order after b.
    EXPECT_EQ(Take(), (Calls{"off.Start", "c.Start", "a1.Update", "a2.Update", "b.Update", "off.Update", "c.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsNextFrame) {
    Engine e;
    GameObject* o = e.world.Create("O");
    o->Add<Adder>();
    e.Frame(kFixedStep);
    EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable", "added"}));
    e.Frame(kFixedStep);
    EXPECT_EQ(Take(), (Calls{"late.Start", "late.Update"}));

    // added to an inactive object: nothing until the object is activated
    GameObject* sleeping = e.world.Create("Sleeping");
    sleeping->SetActive(false);
    sleeping->Add<Recorder>("s");
    e.Frame(kFixedStep);
    Take();
    sleeping->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"s.Awake", "s.OnEnable"}));
}

TEST_F(LifecycleTest, DisableEnableAndStartOnlyOnce) {
    Engine e;
    GameObject* o = e.world.Create("O");
    Recorder* r = o->Add<Recorder>("r");
    e.Frame(kFixedStep);
    Take();
    r->SetEnabled(false);
    e.Frame(kFixedStep);
    r->SetEnabled(true);
    e.Frame(kFixedStep);
    o->SetActive(false);
    o->SetActive(true);
    // One entry per switch plus the single Update of the enabled frame; r had started in the first
    // frame, so no second Start appears.
    EXPECT_EQ(Take(), (Calls{"r.OnDisable", "r.OnEnable", "r.Update", "r.OnDisable", "r.OnEnable"}));

    // enabled and disabled before its first frame: Start waits until it really runs
    GameObject* p = e.world.Create("P");
    Recorder* q = p->Add<Recorder>("q");
    q->SetEnabled(false);
    e.Frame(kFixedStep);
    e.Frame(kFixedStep);
    q->SetEnabled(true);
    e.Frame(kFixedStep);
    Calls got = Take();
    // q.Start comes before r.Update although r's object is older: starts are worked off before the
    // frame's updates.
    EXPECT_EQ(got, (Calls{"q.Awake", "q.OnEnable", "q.OnDisable", "r.Update", "r.Update", "q.OnEnable", "q.Start",
                          "r.Update", "q.Update"}));
}

TEST_F(LifecycleTest, DestroyDisablesTopDownThenDestroysTopDownAtFrameEnd) {
    Engine e;
    GameObject* a = e.world.Create("A");
    a->Add<Recorder>("a1");
    a->Add<Recorder>("a2");
    GameObject* b = e.world.Create("B", a);
    b->Add<Recorder>("b");
    GameObject* off = e.world.Create("Off", a);
    off->SetActive(false);
    off->Add<Recorder>("never"); // never awoken: no OnDestroy either
    // The cast holds because a carries nothing but Recorders.
    for (auto& c : a->Components())
        static_cast<Recorder*>(c.get())->logUpdates = false;
    b->Get<Recorder>()->logUpdates = false;
    e.Frame(kFixedStep);
    Take();

    e.world.Destroy(a);
    EXPECT_TRUE(calls.empty());
    e.Frame(kFixedStep);
    EXPECT_EQ(Take(),
              (Calls{"a1.OnDisable", "a2.OnDisable", "b.OnDisable", "a1.OnDestroy", "a2.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedComponentGetsNoFurtherUpdate) {
    Engine e;
    GameObject* o = e.world.Create("O");
    Killer* k = o->Add<Killer>();
    Recorder* r = o->Add<Recorder>("r");
    e.Frame(kFixedStep);
    Take();
    k->victim = r;
    e.Frame(kFixedStep);
    // Killer was added first and so updates first; r is already marked when its turn comes, hence
    // no r.Update in this frame.
    EXPECT_EQ(Take(), (Calls{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, OnDestroyMayDestroyOthersAndAddToTheDying) {
    Engine e;
    GameObject* first = e.world.Create("First");
    GameObject* second = e.world.Create("Second");
    second->Add<Recorder>("second")->logUpdates = false;
    first->Add<Chain>()->next = second;
    e.Frame(kFixedStep);
    Take();
    size_t count = e.world.ObjectCount();
    e.world.Destroy(first);
    e.Frame(kFixedStep);
    // second goes in the same frame as first, though it was queued from first's OnDestroy. The
    // late Recorder never awakens, so "born-dying" leaves no entry.
    EXPECT_EQ(Take(), (Calls{"second.OnDisable", "second.OnDestroy"}));
    // First and Second are gone and LateChild has not stayed behind; a leftover child would make
    // this count - 1.
    EXPECT_EQ(e.world.ObjectCount(), count - 2);
}

TEST_F(LifecycleTest, ClonedComponentsStartFresh) {
    Engine e;
    GameObject* templ = e.world.Create("T");
    templ->Add<Recorder>("t")->logUpdates = false;
    e.Frame(kFixedStep);
    Take();
    GameObject* copy = e.world.Clone(*templ);
    // Clone runs Awake and OnEnable before returning. The copy has its own Start still to come
    // even though the template's has run; tag and logUpdates are copied, so the entries read "t"
    // and Update stays muted.
    EXPECT_EQ(Take(), (Calls{"t.Awake", "t.OnEnable"}));
    e.Frame(kFixedStep);
    EXPECT_EQ(Take(), (Calls{"t.Start"}));
    EXPECT_NE(copy->Get<Recorder>(), templ->Get<Recorder>());
}

TEST_F(LifecycleTest, ObjectsOfTheLeftSceneAreDestroyedBeforeTheNextIsBuilt) {
    Engine e;
    e.scenes.SetBuildList({"One", "Two"});
    e.scenes.RegisterBuilder("One", [](Engine& en) {
        auto* r = en.world.Create("X")->Add<Recorder>("one");
        r->logUpdates = false;
    });
    e.scenes.RegisterBuilder("Two", [](Engine& en) {
        gCalls->push_back("build two");
        en.world.Create("Y")->Add<Recorder>("two")->logUpdates = false;
    });
    e.Boot();
    e.Frame(kFixedStep);
    Take();
    e.scenes.Load("Two");
    e.Frame(kFixedStep);
    // Load waits for the frame; the old objects are torn down first, and two.Start is left for a
    // following frame.
    EXPECT_EQ(Take(), (Calls{"one.OnDisable", "one.OnDestroy", "build two", "two.Awake", "two.OnEnable"}));
}
