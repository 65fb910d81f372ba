/*
 * Runs the JSON scene loader, the scene checker and the component registry against small documents
 * written inside the tests. A probe component is registered once for the whole program with fields
 * and operations of many kinds, and the fixture gives its tests a temporary folder that two
 * environment variables point at. In the loading tests a document goes through the loader into the
 * engine's world, and the test then compares both the collected problems and the objects that were
 * built. Problems hold a file, a JSON path and a message, so the tests fix where an error is
 * reported as well as its wording. The last two tests work without the fixture, on the live
 * registry and on the project's own scenes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The gap before 7 keeps a name's position in the table apart from its value: Strawberry is the
// third name but has value 7, so a reader that took the position would give 2 and fail the field
// test.
enum class Flavour { Vanilla, Chocolate, Strawberry = 7 };
// Has no name table, unlike Flavour, so the documents give it as a number: "plain": 1 must arrive
// as Plain::One.
enum class Plain { Zero, One };

// Every field kind and every bindable operation kind, recording what it was given.
struct SceneProbe : ComponentT<SceneProbe> {
    // The documents select this component by the same text in their "type" and "component" keys,
    // and the expected messages quote it, so a rename has to reach the JSON too.
    static constexpr const char* kTypeName = "SceneProbe";
    bool flag = false;
    int count = 0;
    // A narrow integer, there to test the range check: 255 must load unchanged, while 300 must be
    // reported as out of range instead of wrapping to 44.
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    Flavour flavour = Flavour::Vanilla;
    Plain plain = Plain::Zero;
    std::vector<int> steps;
    std::vector<Color> palette;
    SpriteRef sprite;
    SoundRef clip;
    // In the JSON this is a path to an object. The peer handle below is also given as an object
    // path, but the object found there must carry a SceneProbe, otherwise the loader reports it.
    Handle<GameObject> target;
    Handle<SceneProbe> peer;
    std::vector<Handle<GameObject>> items;
    Callbacks onClick;

    // what the operations received, in call order
    std::vector<std::string> calls;
    // Stays false if Awake runs while target is still empty, which is how the tests can tell
    // afterwards that references were filled in first.
    bool targetSetInAwake = false;

    // Notes the state of the handle at this moment, since looking at target after the load could
    // not show when it was set.
    void Awake() override { targetSetInAwake = bool(target); }
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so an argument of 2 is recorded as
    // "SetSpeed 2.000000".
    void SetSpeed(float f) { calls.push_back("SetSpeed " + std::to_string(f)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Toggle(bool b) { calls.push_back(std::string("Toggle ") + (b ? "on" : "off")); }
    // Records "null" for a missing object, so an invocation without a usable object still leaves
    // an entry to count.
    void Pick(GameObject* o) { calls.push_back("Pick " + (o ? o->Name() : std::string("null"))); }
};

} // namespace

// The unnamed namespace is closed for this and opened again below, because a template of engine
// can be specialized from the global namespace but not from inside an unnamed one. It must also
// come before the registration that reads the flavour field.
template <> struct engine::EnumNames<Flavour> {
    // The order matters to a test: the message for an unknown name is expected to list "Vanilla,
    // Chocolate, Strawberry" in this sequence.
    static constexpr EnumName<Flavour> kNames[] = {
        {Flavour::Vanilla, "Vanilla"}, {Flavour::Chocolate, "Chocolate"}, {Flavour::Strawberry, "Strawberry"}};
};

namespace {

// A namespace-scope object, so its constructor registers the probe during static initialization,
// ahead of the tests. The strings are the keys and operation names used in the JSON. A field added
// to the probe has to be listed here as well, or documents that set it get an "unknown field"
// problem.
Registration<SceneProbe> probeRegistration([](auto& r) {
    r.Field("flag", &SceneProbe::flag);
    r.Field("count", &SceneProbe::count);
    r.Field("small", &SceneProbe::small);
    r.Field("speed", &SceneProbe::speed);
    r.Field("precise", &SceneProbe::precise);
    r.Field("label", &SceneProbe::label);
    r.Field("size", &SceneProbe::size);
    r.Field("offset", &SceneProbe::offset);
    r.Field("tint", &SceneProbe::tint);
    r.Field("flavour", &SceneProbe::flavour);
    r.Field("plain", &SceneProbe::plain);
    r.Field("steps", &SceneProbe::steps);
    r.Field("palette", &SceneProbe::palette);
    r.Field("sprite", &SceneProbe::sprite);
    r.Field("clip", &SceneProbe::clip);
    r.Field("target", &SceneProbe::target);
    r.Field("peer", &SceneProbe::peer);
    r.Field("items", &SceneProbe::items);
    r.Field("onClick", &SceneProbe::onClick);
    r.Op("Ping", &SceneProbe::Ping);
    r.Op("SetCount", &SceneProbe::SetCount);
    r.Op("SetSpeed", &SceneProbe::SetSpeed);
    r.Op("Say", &SceneProbe::Say);
    r.Op("Toggle", &SceneProbe::Toggle);
    r.Op("Pick", &SceneProbe::Pick);
});

// Creates the parent folders first, because an ofstream does not make them. Binary mode keeps the
// text byte for byte, which matters where a test expects a line and column. The temporary stream
// closes at the end of its statement, so the file is complete on return, and an existing file is
// replaced.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A scenes folder and an asset sources folder of the test's own, pointed at by the environment while it lives.
class SceneFiles : public ::testing::Test {
protected:
    // GoogleTest calls this after the fixture's members are constructed, so the engine already
    // exists when the variables are changed. A test that wants the engine to use a build list from
    // this folder must install the scene data again.
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        root_ = fs::temp_directory_path() / ("frosting-scenes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. A folder that does
        // not exist is no error here.
        fs::remove_all(root_);
        Remember("FROSTING_SCENES", (root_ / "scenes").string());
        Remember("FROSTING_ASSET_SOURCES", (root_ / "assets").string());
        // Asset names are paths below the kind's folder without the extension: this file is sprite
        // "cake/sponge" and the next one is sound "ui/click". The tests here look the names up and
        // never need real picture or sound data.
        WriteFile(root_ / "assets/art/cake/sponge.svg", "<svg/>");
        WriteFile(root_ / "assets/sounds/ui/click.wav", "RIFF");
        // Starts with an empty build list. Tests that need scenes in it write their own build.json
        // over this one.
        WriteFile(root_ / "scenes/build.json", R"({"scenes": []})");
    }
    // Puts the environment back, so that later tests in the same process, such as the one on the
    // game's own scenes, see the folders they would have seen before.
    void TearDown() override {
        // Restores in the order of saving, so a variable should be remembered once per test. A
        // second entry would hold the fixture's own value and, written last, would win over the
        // original.
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        fs::remove_all(root_);
    }
    // Saves the old value and then sets the new one; the order is essential, since TearDown can
    // only restore what was read before the change.
    void Remember(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The text is copied into a string at once because getenv's pointer may not survive the
        // setenv below. An empty optional means the variable was not set, which TearDown undoes by
        // unsetting it instead of leaving an empty value.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The path is relative to the scenes folder, so prefabs are written as "prefabs/Name.json" and
    // then placed by the bare name.
    void Scene(const std::string& rel, const std::string& text) { WriteFile(root_ / "scenes" / rel, text); }
    // Loads a document as a scene of the engine's world and returns its problems.
    std::vector<SceneProblem> Load(const std::string& text) {
        // Handing over a list makes the loader collect problems here; without one they go to the
        // log, as the end of the bad data test shows.
        std::vector<SceneProblem> problems;
        // The file name is just the label that appears in problems; no such file is written. The
        // world is not emptied first, so a test that loads several documents has to clear it
        // between them.
        SceneLoader::LoadText(e.world, text, "scenes/Test.json", &problems);
        return problems;
    }
    // Joins the problems one per line. Comparing the result with "" instead of checking for an
    // empty list makes a failing test print what went wrong.
    static std::string Lines(const std::vector<SceneProblem>& problems) {
        std::string s;
        for (auto& p : problems)
            s += p.Text() + "\n";
        return s;
    }

    Engine e;
    fs::path root_;
    // Old values of the changed variables, in the order they were changed; an empty optional
    // stands for a variable that was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Returns null both for a missing object and for an object without a probe, so tests assert the
// pointer before using it where the load itself is in question. With two probes on an object it
// gives the first.
SceneProbe* ProbeAt(World& w, const char* path) {
    GameObject* o = w.FindPath(path);
    return o ? o->Get<SceneProbe>() : nullptr;
}

} // namespace

// Mixes the short and the long form of the values: a transform may be one number or a list, a
// colour may be a list or hex text, and an enum may be a name or a number.
TEST_F(SceneFiles, BuildsTreeTransformsAndEveryFieldKind) {
    auto problems = Load(R"({"objects": [
      {"name": "Kitchen", "position": [1, 2, 3], "rotation": 90, "scale": 2, "children": [
        {"name": "Bowl", "active": false, "rotation": [0, 180, 45], "scale": [2, 3],
         "components": [{"type": "SceneProbe", "enabled": false, "flag": true, "count": -4, "small": 255,
           "speed": 2.5, "precise": 0.125, "label": "Add eggs", "size": [3, 4], "offset": [1, 2],
           "tint": "#FF800080", "flavour": "Strawberry", "plain": 1, "steps": [1, 2, 3],
           "palette": [[1, 0, 0], "#00ff00"], "sprite": "cake/sponge", "clip": "ui/click"}]}
      ]},
      {"name": "Table"}
    ]})");
    // Checked before the values, so an unexpected problem is shown by its message and not only by
    // a wrong field further down.
    EXPECT_EQ(Lines(problems), "");

    GameObject* kitchen = e.world.FindPath("Kitchen");
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(kitchen->LocalPosition(), Vec3(1, 2, 3));
    // A single number for rotation turns about z, the axis that matters in 2D, while a single
    // number for scale applies to all three axes.
    EXPECT_EQ(kitchen->LocalEuler(), Vec3(0, 0, 90));
    EXPECT_EQ(kitchen->LocalScale(), Vec3(2, 2, 2));
    // Kitchen and Table are roots; Bowl must hang below its parent and not be counted here.
    EXPECT_EQ(e.world.RootObjects().size(), 2u);
    GameObject* bowl = e.world.FindPath("Kitchen/Bowl");
    ASSERT_NE(bowl, nullptr);
    EXPECT_FALSE(bowl->ActiveSelf());
    EXPECT_EQ(bowl->LocalEuler(), Vec3(0, 180, 45));
    // With two numbers, z takes the neutral value of its kind: 1 for a scale, and 0 for the offset
    // [1, 2] checked below.
    EXPECT_EQ(bowl->LocalScale(), Vec3(2, 3, 1));

    auto* p = bowl->Get<SceneProbe>();
    ASSERT_NE(p, nullptr);
    // The "enabled" key sits among the probe's own fields but sets the component's state, and
    // needs no entry in the registration.
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -4);
    EXPECT_EQ(p->small, 255);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    EXPECT_EQ(p->label, "Add eggs");
    EXPECT_EQ(p->size, Vec2(3, 4));
    EXPECT_EQ(p->offset, Vec3(1, 2, 0));
    // The eight hex digits are read as red, green, blue, alpha. In FF800080 green and alpha are
    // both 80 hex, which is 128, so each becomes 128/255, about 0.502.
    EXPECT_FLOAT_EQ(p->tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.0f);
    EXPECT_EQ(p->flavour, Flavour::Strawberry);
    EXPECT_EQ(p->plain, Plain::One);
    EXPECT_EQ(p->steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->palette.size(), 2u);
    // A colour list of three numbers, or six hex digits as in the next entry, leaves alpha at 1.
    EXPECT_EQ(p->palette[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(p->palette[1], (Color{0, 1, 0, 1}));
    EXPECT_EQ(p->sprite.name, "cake/sponge");
    EXPECT_EQ(p->clip.name, "ui/click");
}

TEST_F(SceneFiles, ResolvesObjectAndComponentReferencesBeforeAwake) {
    // references point forward and backward, absolute and relative; all are set when Awake runs
    auto problems = Load(R"({"objects": [
      {"name": "A", "components": [{"type": "SceneProbe", "target": "B/Deep", "peer": "B",
                                    "items": ["./Kid", "../B", ".", "", null]}],
       "children": [{"name": "Kid"}]},
      {"name": "B", "components": [{"type": "SceneProbe", "target": "../A/Kid"}],
       "children": [{"name": "Deep"}]}
    ]})");
    EXPECT_EQ(Lines(problems), "");
    auto* a = ProbeAt(e.world, "A");
    auto* b = ProbeAt(e.world, "B");
    ASSERT_TRUE(a && b);
    // B comes after A in the document, so this handle cannot be filled while A is being built; the
    // loader has to resolve paths once the tree exists.
    EXPECT_EQ(a->target.Get(), e.world.FindPath("B/Deep"));
    EXPECT_EQ(a->peer.Get(), b);
    // Empty and null entries keep their places as empty handles, so the list has five elements and
    // its indexes still match the JSON.
    ASSERT_EQ(a->items.size(), 5u);
    EXPECT_EQ(a->items[0].Get(), e.world.FindPath("A/Kid"));
    // A is a root object, so "../B" steps up to the level of the roots and finds its sibling
    // there. "./Kid" starts at A itself, and "." is A.
    EXPECT_EQ(a->items[1].Get(), e.world.FindPath("B"));
    EXPECT_EQ(a->items[2].Get(), e.world.FindPath("A"));
    EXPECT_FALSE(a->items[3]);
    EXPECT_FALSE(a->items[4]);
    EXPECT_EQ(b->target.Get(), e.world.FindPath("A/Kid"));
    EXPECT_TRUE(a->targetSetInAwake);
    EXPECT_TRUE(b->targetSetInAwake);
}

// Shows three ways to get a prefab: placed as it is, placed with changes, and made from code. In
// all three a "./" path must lead into the copy it belongs to.
TEST_F(SceneFiles, PlacesPrefabsWithOverridesEachWithItsOwnReferences) {
    Scene("prefabs/Cake.json", R"({"object": {"name": "Cake", "components": [
        {"type": "SceneProbe", "count": 1, "target": "./Top", "items": ["./Top", "./Top/Cherry"]}],
      "children": [{"name": "Top", "children": [{"name": "Cherry", "components": [{"type": "SceneProbe", "label": "red"}]}]},
                   {"prefab": "Plate", "name": "Plate"}]}})");
    Scene("prefabs/Plate.json", R"({"object": {"name": "PlateRoot", "scale": 3}})");
    auto problems = Load(R"({"objects": [
      {"prefab": "Cake"},
      {"prefab": "Cake", "name": "Cake2", "position": [5, 0],
       "components": [{"type": "SceneProbe", "count": 2, "items": ["./Extra"]}, {"type": "SceneProbe", "count": 3}],
       "children": [{"name": "Extra"}],
       "overrides": {"Top/Cherry": {"active": false, "components": [{"type": "SceneProbe", "label": "green"}]},
                     "Plate": {"scale": 1}}}
    ]})");
    EXPECT_EQ(Lines(problems), "");
    auto* one = ProbeAt(e.world, "Cake");
    GameObject* two = e.world.FindPath("Cake2");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->count, 1);
    EXPECT_EQ(one->target.Get(), e.world.FindPath("Cake/Top"));
    ASSERT_EQ(one->items.size(), 2u);
    EXPECT_EQ(one->items[1].Get(), e.world.FindPath("Cake/Top/Cherry"));
    EXPECT_EQ(ProbeAt(e.world, "Cake/Top/Cherry")->label, "red");
    // Plate is a prefab inside a prefab. It takes the name given where it is placed, not
    // PlateRoot, and keeps the scale of 3 from its own file.
    EXPECT_EQ(e.world.FindPath("Cake/Plate")->LocalScale(), Vec3(3, 3, 3));

    // the second copy: its own references, the overridden values, a second component added
    EXPECT_EQ(two->LocalPosition(), Vec3(5, 0, 0));
    auto* p2 = two->Get<SceneProbe>();
    // The first SceneProbe listed at the placement changes the template's probe instead of adding
    // one, so count goes from 1 to 2 while target, which is not mentioned, stays as the template
    // has it.
    EXPECT_EQ(p2->count, 2);
    EXPECT_EQ(p2->target.Get(), e.world.FindPath("Cake2/Top"));
    ASSERT_EQ(p2->items.size(), 1u); // the override list replaced the template's
    EXPECT_EQ(p2->items[0].Get(), e.world.FindPath("Cake2/Extra"));
    int probes = 0;
    for (auto& c : two->Components())
        probes += dynamic_cast<SceneProbe*>(c.get()) != nullptr;
    // The template has one probe and the placement lists two: the first is merged into the
    // existing one and the second, with count 3, is added, which makes two and not three.
    EXPECT_EQ(probes, 2);
    EXPECT_FALSE(e.world.FindPath("Cake2/Top/Cherry")->ActiveSelf());
    EXPECT_EQ(ProbeAt(e.world, "Cake2/Top/Cherry")->label, "green");
    EXPECT_EQ(e.world.FindPath("Cake2/Plate")->LocalScale(), Vec3(1, 1, 1));

    // at run time too
    GameObject* three = SceneLoader::Instantiate(e.world, "Cake", two);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Parent(), two);
    // The template's "./Top" is resolved from the new copy, although its parent Cake2 has a Top of
    // its own.
    EXPECT_EQ(three->Get<SceneProbe>()->target.Get(), three->Find("Top"));
}

TEST_F(SceneFiles, BindingsFromDataCallOperationsWithTheirArguments) {
    auto problems = Load(R"({"objects": [
      {"name": "Button", "components": [{"type": "SceneProbe", "onClick": [
        {"target": "Menu", "component": "SceneProbe", "op": "Ping"},
        {"target": "Menu", "component": "SceneProbe", "op": "SetCount", "arg": 3},
        {"target": "Menu", "component": "SceneProbe", "op": "SetSpeed", "arg": 2},
        {"target": "Menu", "component": "SceneProbe", "op": "Say", "arg": "hello"},
        {"target": "Menu", "component": "SceneProbe", "op": "Toggle", "arg": true},
        {"target": "./", "component": "SceneProbe", "op": "Pick", "arg": "Menu/Panel"},
        {"target": "Menu/Panel", "component": "GameObject", "op": "SetActive", "arg": false},
        {"target": "Menu", "component": "SceneProbe", "op": "SetCount"}
      ]}]},
      {"name": "Menu", "components": [{"type": "SceneProbe"}], "children": [{"name": "Panel"}]}
    ]})");
    EXPECT_EQ(Lines(problems), "");
    auto* button = ProbeAt(e.world, "Button");
    auto* menu = ProbeAt(e.world, "Menu");
    ASSERT_TRUE(button && menu);
    int fromCode = 0;
    // Listeners from code and bindings from data share the same callbacks, so one Invoke must
    // reach both.
    button->onClick.AddListener([&] { ++fromCode; });

    // The value passed to Invoke fills in for bindings without an argument; those that have one
    // keep it, so the log has "SetCount 3" and then "SetCount 7".
    button->onClick.Invoke(BindValue{7}); // the last binding has no argument of its own: it takes the 7
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Ping", "SetCount 3", "SetSpeed 2.000000", "Say hello",
                                                     "Toggle on", "SetCount 7"}));
    // The Pick binding targets "./", the button itself, so its call is recorded here and not on
    // the menu. Its argument is a path that arrives as an object.
    EXPECT_EQ(button->calls, (std::vector<std::string>{"Pick Panel"}));
    EXPECT_FALSE(e.world.FindPath("Menu/Panel")->ActiveSelf());
    EXPECT_EQ(fromCode, 1);

    // a destroyed target is skipped, the rest still run
    e.world.Destroy(e.world.FindPath("Menu"));
    e.Frame(kFixedStep);
    button->onClick.Invoke();
    // Compares the number of calls and not their text: the Pick on the button must run again, but
    // its argument lay below the destroyed Menu.
    EXPECT_EQ(button->calls.size(), 2u);
    EXPECT_EQ(fromCode, 2);
}

// Each broken document gives exactly one problem naming the file and the place; the rest still loads.
TEST_F(SceneFiles, BadDataGivesOneClearProblemAndNeverStopsTheLoad) {
    // A prefab that places itself must be reported instead of being expanded without end. Broken,
    // below, is JSON cut off in the middle, to show that an error inside a prefab file does not
    // stop the scene around it.
    Scene("prefabs/Loop.json", R"({"object": {"prefab": "Loop"}})");
    Scene("prefabs/Broken.json", R"({"object": {"name": )");
    // The path must match exactly, while the message is a fragment to be found in the full text.
    // An empty path means the problem concerns the file as a whole.
    struct Case {
        const char* document;
        const char* path;
        const char* message;
    };
    // Each document holds a single mistake. When the mistake lies in a prefab file the path is
    // that file's own, so Loop is reported at "/object/prefab" and not at "/objects/1/prefab".
    const Case cases[] = {
        {R"({"objects": [{"name": "A"}, )", "", "not valid JSON at line 1"},
        {R"({"objects": [{"name": "Ok"}, {"name": "X", "components": [{"type": "Nope"}]}]})",
         "/objects/1/components/0/type", "unknown component type 'Nope'"},
        {R"({"objects": [{"name": "Ok"}, {"components": [{"type": "SceneProbe", "count": "three"}]}]})",
         "/objects/1/components/0/count", "expected an integer, found a text"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "small": 300}]}]})",
         "/objects/0/components/0/small", "out of range"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "target": "Ok/Missing"}]}]})",
         "/objects/0/components/0/target", "no object at 'Ok/Missing'"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "peer": "Other"}]}, {"name": "Other"}]})",
         "/objects/0/components/0/peer", "object 'Other' has no SceneProbe"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "items": ["Ok", "Gone"]}]}]})",
         "/objects/0/components/0/items/1", "no object at 'Gone'"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "sprite": "cake/spong"}]}]})",
         "/objects/0/components/0/sprite", "no sprite 'cake/spong'"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "clip": "ui/clack"}]}]})",
         "/objects/0/components/0/clip", "no sound 'ui/clack'"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "sped": 1}]}]})",
         "/objects/0/components/0/sped", "unknown field 'sped' of SceneProbe"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "flavour": "Mint"}]}]})",
         "/objects/0/components/0/flavour", "'Mint' is not one of Vanilla, Chocolate, Strawberry"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "tint": "#12345"}]}]})",
         "/objects/0/components/0/tint", "expected a colour"},
        // sizes that allocate are held to a range: the card wakes with its own mask instead of asking for 8 EiB
        {R"({"objects": [{"name": "Ok", "components": [{"type": "ScratchCard", "maskWidth": 2147483647}]}]})",
         "/objects/0/components/0/maskWidth", "integer 2147483647 is outside 1 to 4096"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "ScratchCard", "maskHeight": 100000}]}]})",
         "/objects/0/components/0/maskHeight", "integer 100000 is outside 1 to 4096"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "ParticleEffect", "maxParticles": 2000000000}]}]})",
         "/objects/0/components/0/maxParticles", "integer 2000000000 is outside 0 to 10000"},
        {R"({"objects": [{"name": "Ok", "colour": 1}]})", "/objects/0/colour", "unknown key 'colour'"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "onClick": [
            {"target": "Ok", "component": "SceneProbe", "op": "Pong"}]}]}]})",
         "/objects/0/components/0/onClick/0/op", "unknown operation 'Pong' of SceneProbe"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "onClick": [
            {"target": "Ok", "component": "SceneProbe", "op": "SetCount", "arg": "x"}]}]}]})",
         "/objects/0/components/0/onClick/0/arg", "SetCount takes an integer, found a text"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "onClick": [
            {"target": "Ok", "component": "SceneProbe", "op": "SetCount", "arg": 2.5}]}]}]})",
         "/objects/0/components/0/onClick/0/arg", "SetCount takes an integer, found a number"},
        {R"({"objects": [{"name": "Ok", "components": [{"type": "SceneProbe", "onClick": [
            {"target": "Nowhere", "component": "SceneProbe", "op": "Ping"}]}]}]})",
         "/objects/0/components/0/onClick/0/target", "no object at 'Nowhere'"},
        {R"({"objects": [{"name": "Ok"}, {"prefab": "Missing"}]})", "/objects/1/prefab", "no prefab 'Missing'"},
        {R"({"objects": [{"name": "Ok"}, {"prefab": "Loop"}]})", "/object/prefab", "prefab 'Loop' places itself"},
        {R"({"objects": [{"name": "Ok"}, {"prefab": "Broken"}]})", "", "not valid JSON"},
        {R"({"objects": [{"name": "Ok"}, {"prefab": "Cake", "overrides": {}}]})", "/objects/1/prefab",
         "no prefab 'Cake'"},
        {R"([1, 2])", "", "a scene file holds an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // Removes the objects of the previous case, otherwise an old Ok would satisfy the check at
        // the end of the loop.
        e.world.Clear();
        auto problems = Load(c.document);
        // An assertion that ends the test, because the next line reads the first element.
        ASSERT_EQ(problems.size(), 1u) << Lines(problems);
        const auto& p = problems[0];
        EXPECT_TRUE(p.file == "scenes/Test.json" || p.file.starts_with("scenes/prefabs/")) << p.file;
        EXPECT_EQ(p.path, c.path) << Lines(problems);
        EXPECT_NE(p.message.find(c.message), std::string::npos) << Lines(problems);
        // Applies to documents whose text begins with an object named Ok, even if the mistake is
        // in one of its components. The cut-off document and the bare list have nothing that could
        // load.
        if (std::string(c.document).starts_with("{\"objects\": [{\"name\": \"Ok\"")) {
            EXPECT_NE(e.world.FindPath("Ok"), nullptr); // the good part of the scene is there
        }
    }

    // at run time the same problem goes to the log as one error line with file and path
    e.world.Clear();
    // Made after the world is cleared and before the load, so the single captured line is the
    // loader's.
    LogCapture log;
    SceneLoader::LoadText(e.world, R"({"objects": [{"components": [{"type": "SceneProbe", "count": true}]}]})",
                          "scenes/Test.json");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "scenes/Test.json: /objects/0/components/0/count: expected an integer, found true/false");
}

// Garbage and mangled documents: the loader reports and returns, whatever it is fed (run under the sanitizers too).
TEST_F(SceneFiles, GarbageAndMangledDocumentsNeverCrashTheLoader) {
    Scene("prefabs/P.json", R"({"object": {"name": "P", "children": [{"name": "C"}]}})");
    // Uses references, a prefab with an override, a binding and several field kinds together, so
    // that cutting or changing it reaches many branches of the loader. It must itself stay free of
    // problems, which the last line checks.
    const std::string valid = R"({"objects": [{"name": "A", "position": [1, 2], "scale": [1, 2, 3],
      "components": [{"type": "SceneProbe", "count": 2, "tint": [1, 0.5, 0], "steps": [1, 2], "flavour": 1,
        "items": ["./K", "B"], "peer": "B", "sprite": "cake/sponge",
        "onClick": [{"target": "B", "component": "SceneProbe", "op": "Pick", "arg": "A/K"}]}],
      "children": [{"name": "K"}]},
      {"prefab": "P", "name": "B", "overrides": {"C": {"active": false}}, "components": [{"type": "SceneProbe"}]}]})";
    // A fixed seed gives the same documents in each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::vector<std::string> docs;
    // Cuts after 0, 3, 6 and so on characters, beginning with the empty document.
    for (size_t cut = 0; cut < valid.size(); cut += 3)
        docs.push_back(valid.substr(0, cut));
    // Covers values of the wrong type, numbers far outside their fields' ranges, odd prefab names
    // and very deep nesting. The raw bytes are given with a length of 4 because they contain a
    // zero, at which a plain C string would end.
    const std::string junk[] = {
        "null",
        "true",
        "{}",
        "[]",
        "\"objects\"",
        R"({"objects": {}})",
        R"({"objects": [null, 1, "x", [], {"children": 5}]})",
        R"({"objects": [{"components": [null, 1, {"type": 5}, {"type": "SceneProbe", "items": 3}]}]})",
        R"({"objects": [{"components": [{"type": "SceneProbe", "count": 1e300, "speed": -1e300,
                                    "precise": 1e308, "small": -1, "steps": [1.5, 1e20], "size": [1e50, 1]}]}]})",
        R"({"objects": [{"prefab": ""}, {"prefab": 3}, {"prefab": "../x"}, {"prefab": "P", "overrides": 1}]})",
        std::string("\xff\xfe\x00\x01", 4),
        std::string(200000, '['),
        "{\"objects\": [" + std::string(5000, '{')};
    for (auto& j : junk)
        docs.push_back(j);
    // Unlike the unclosed brackets above, this is well-formed JSON nested 1000 objects deep, so it
    // gets past the syntax check and tests the depth of the object tree. With one level it would
    // read {"objects": [{"name": "n", "children": []}]}.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i)
        deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 1000; ++i)
        deep += "]}";
    docs.push_back(deep + "]}");
    for (int i = 0; i < 300; ++i) {
        std::string d = valid;
        // Writes three characters drawn from 12 that mostly matter to JSON. The same place may be
        // hit twice, and a character may be replaced by itself, so some of these documents stay
        // valid.
        for (int k = 0; k < 3; ++k)
            d[rng() % d.size()] = char(" {}[]\",:0a-\\"[rng() % 12]);
        docs.push_back(d);
    }
    size_t reported = 0;
    for (auto& d : docs) {
        e.world.Clear();
        auto problems = Load(d);
        for (auto& p : problems)
            EXPECT_FALSE(p.file.empty());
        // Counts documents that had a problem, not the problems themselves, so that one very
        // broken document cannot make up for others.
        reported += problems.empty() ? 0 : 1;
    }
    // Asks for more than half and not for all, since a changed letter in a name, for example, can
    // leave a document without problems.
    EXPECT_GT(reported, docs.size() / 2);
    EXPECT_EQ(Lines(Load(valid)), "");
}

TEST_F(SceneFiles, CheckerReportsEveryProblemWithFileAndPath) {
    Scene("build.json", R"({"scenes": ["Good", "Absent", 3]})");
    Scene("Good.json", R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "target": "A"}]},
      {"prefab": "Part"}]})");
    // Neither this scene nor Cut is in the build list, yet both are expected in the report: the
    // checker goes through the folder and not just the list.
    Scene("Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"},
      {"type": "SceneProbe", "sprite": "none", "onClick": [{"target": "A", "component": "SceneProbe", "op": "X"}]}]},
      {"prefab": "Part", "overrides": {"Nope": {}}}]})");
    Scene("Cut.json", R"({"objects": [)");
    // a prefab may point into the scene it is placed in: checked on its own, only its relative paths count
    Scene("prefabs/Part.json", R"({"object": {"name": "Part", "components": [
      {"type": "SceneProbe", "target": "A", "peer": "./Missing", "count": 1.5}]}})");
    std::string out;
    int count = CheckScenes(out);
    // The whole text is compared, so the order is fixed too: the build list first, then the scenes
    // by name. Part's problems appear once, under Bad, although Good places it as well, and its
    // missing peer follows the override problem because references are checked last. Cut.json is
    // 13 characters long, so its input ends at column 14.
    const std::string expected =
        "scenes/build.json: /scenes/2: expected a scene name\n"
        "scenes/build.json: /scenes/1: no scene file scenes/Absent.json\n"
        "scenes/Bad.json: /objects/0/components/0/type: unknown component type 'Nope'\n"
        "scenes/Bad.json: /objects/0/components/1/onClick/0/op: unknown operation 'X' of SceneProbe\n"
        "scenes/Bad.json: /objects/0/components/1/sprite: no sprite 'none' (assets/art/none.svg)\n"
        "scenes/prefabs/Part.json: /object/components/0/count: expected an integer, found a number\n"
        "scenes/Bad.json: /objects/1/overrides/Nope: the prefab has no child 'Nope'\n"
        "scenes/prefabs/Part.json: /object/components/0/peer: no object at './Missing'\n"
        "scenes/Cut.json: not valid JSON at line 1, column 14: syntax error while parsing value - unexpected end of "
        "input; expected '[', '{', or a literal\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(count, 9);
}

TEST_F(SceneFiles, SceneManagerBuildsDataScenesFromTheBuildList) {
    Scene("build.json", R"({"scenes": ["First", "Second"]})");
    Scene("First.json", R"({"objects": [{"name": "One", "components": [{"type": "SceneProbe", "target": "Two"}]},
      {"name": "Two"}]})");
    Scene("Second.json", R"({"objects": [{"name": "Three"}]})");
    InstallSceneData(e.scenes); // the engine read the folder when it was made, before these files existed
    EXPECT_EQ(e.scenes.BuildList(), (std::vector<std::string>{"First", "Second"}));
    LogCapture log;
    // Starts the first scene of the build list, which is why object One is expected without an
    // explicit load.
    e.Boot();
    auto* one = ProbeAt(e.world, "One");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->targetSetInAwake);
    e.scenes.Load("Second");
    // The new scene is looked for only after a frame has run following the request to load it.
    e.Frame(kFixedStep);
    EXPECT_EQ(e.world.FindPath("One"), nullptr);
    EXPECT_NE(e.world.FindPath("Three"), nullptr);
    EXPECT_EQ(e.scenes.Active().name, "Second");
    EXPECT_TRUE(log.Contains("Loaded scene First"));
    EXPECT_TRUE(log.Contains("Loaded scene Second"));
}

// A second type under a taken name is our own mistake: it is logged, and the first type's entry stays whole
// (a later registration describes into a spare, never into the live entry or the lists it shares growth with).
TEST(ComponentTypes, ASecondTypeOfTheSameNameLeavesTheFirstWhole) {
    const ComponentType* probe = ComponentRegistry::Instance().Find("SceneProbe");
    ASSERT_NE(probe, nullptr);
    // Sizes are copied as numbers beforehand because probe points at the live entry; reading them
    // later would compare the entry with itself.
    size_t fields = probe->fields.size(), operations = probe->operations.size();
    LogCapture log;
    // Uses the same C++ type under the same name to play the second type, with a field name the
    // first does not have, so that any leak into the existing entry can be seen.
    Registration<SceneProbe> twice("SceneProbe", [](auto& r) { r.Field("impostor", &SceneProbe::count); });
    EXPECT_TRUE(log.Contains("Component type 'SceneProbe' is registered twice"));
    // The address must be unchanged as well, since code may hold on to a pointer from Find, as
    // this test does.
    EXPECT_EQ(ComponentRegistry::Instance().Find("SceneProbe"), probe);
    EXPECT_EQ(probe->fields.size(), fields);
    EXPECT_EQ(probe->operations.size(), operations);
    EXPECT_EQ(probe->FindField("impostor"), nullptr);
    ASSERT_NE(probe->FindField("count"), nullptr);
    // the first type still reads and calls as before
    SceneProbe c;
    // The operation is called on a plain local probe, with no world or game object around it; the
    // entry needs just the component and the argument.
    probe->FindOperation("SetCount")->Call(c, BindValue{4});
    EXPECT_EQ(c.calls, std::vector<std::string>{"SetCount 4"});
}

// The game's own scenes folder: a broken scene, prefab or build list fails the test run.
TEST(GameScenes, EveryShippedSceneAndPrefabChecksClean) {
    // Without the fixture the folder variables are not redirected, so the checker reads the usual
    // scenes folder. The collected text is printed on failure, so the run shows the problems and
    // not only their number.
    std::string out;
    EXPECT_EQ(CheckScenes(out), 0) << out;
}
