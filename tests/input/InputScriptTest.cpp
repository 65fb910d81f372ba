/*
 * Timed text scripts stand in for a player's finger, keyboard and phone events, and these tests
 * check how such scripts are read, played and started. The reader turns text into actions sorted
 * by time, or refuses it with a line number. The fixture hands the actions to a player hooked into
 * the engine's input feed, advances the game, then judges the result by the egg's position, the
 * app's state and the times of log lines. Script times count on the game clock, so a second script
 * in one test carries on from where the first stopped.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Play.h"

using namespace engine;
using K = ScriptAction::Kind;

namespace {

// Follows the pointer while pressed, keeping its distance, and logs each event with the frame's game time.
class Follower final : public ComponentT<Follower>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Follower";
    void OnPointerDown() override {
        // A press at (-1.5, -3) on an egg at (-2, -3) stores (-0.5, 0). Adding that on every drag
        // stops the object from jumping its pivot to the pointer.
        offset = gameObject().Position() - engine().input.PointerWorldPoint();
        Log::Info(gameObject().Name() + " down");
    }
    void OnPointerDrag() override { gameObject().SetPosition(engine().input.PointerWorldPoint() + offset); }
    void OnPointerUp() override { Log::Info(gameObject().Name() + " up"); }
    Vec3 offset;
};

// One camera and one pressable egg, enough for a script to act on by path or by world point. The
// egg's area is centred at (-1.5, -3), half a unit right of its pivot, and the expected positions
// below rest on that gap.
struct ScriptFixture : ::testing::Test {
    ScriptFixture() {
        GameObject* cam = e.world.Create("Main Camera");
        cam->SetPosition({0, 0, -10});
        // This is half the visible height; on a 540 by 960 screen the half width is 12.28 * 540 /
        // 960, about 6.9.
        cam->Add<Camera>()->orthographicSize = 12.28f;
        GameObject* kitchen = e.world.Create("Kitchen");
        egg = e.world.Create("Egg", kitchen);
        egg->SetPosition({-2, -3, 0});
        auto* area = egg->Add<CircleArea>();
        area->offset = {0.5f, 0}; // a tap on the egg aims at its area, not its pivot
        egg->Add<Follower>();
    }
    // Parses, plays and expects the script to be finished within the given seconds, so these must
    // reach past its last action. A parse failure leaves only this function, not the calling test.
    // The time limit adds to the clock while the script's times do not: after 0.7 seconds, a line
    // at 0.8 needs just 0.2 more.
    void Run(const std::string& script, double seconds) {
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(ParseInputScript(script, actions, error)) << error;
        // Shared, because the feed stays installed after this function returns and the player is
        // still asked below whether it finished.
        auto player = std::make_shared<InputScriptPlayer>(std::move(actions));
        e.input.feed = [player](Engine& en) { player->Step(en); };
        play.Advance(seconds);
        EXPECT_TRUE(player->Finished());
    }
    // Game time of the first matching log line. A missing line gives -1, which cannot be mistaken
    // for a script time because the reader refuses negative ones.
    double TimeOf(const std::string& line) {
        int i = play.Log().IndexOf(line);
        return i < 0 ? -1 : play.Log().Times()[size_t(i)];
    }
    // Must be declared before the play helper, which is built from it.
    Engine e;
    frosting::test::Play play{e};
    GameObject* egg = nullptr;
};

} // namespace

TEST(InputScriptReader, ReadsEveryAction) {
    const char* script = "# a comment line\n"
                         "\n"
                         "at 0.5 tap 1 -2.5\r\n"
                         "at 1 tap @Kitchen/Big Bowl   # names may hold spaces\n"
                         "at 1.5 down 1 2\n"
                         "at 1.5 move 3 4\n"
                         "at 2 up\n"
                         "at 3 drag 1 2 to 3 4 over 0.5\n"
                         "at 4 drag @Kitchen/Egg to -1 1 over 0\n"
                         "at 5 key Escape\n"
                         "at 6 focus lost\n"
                         "at 6 focus gained\n"
                         "at 7 network off\n"
                         "at 7 network on\n"
                         "at 8 screenshot out/end.png\n"
                         "at 0.25 key space\n";
    std::vector<ScriptAction> a;
    std::string error;
    ASSERT_TRUE(ParseInputScript(script, a, error)) << error;
    ASSERT_EQ(a.size(), 14u);
    // ordered by time, equal times keep their order
    EXPECT_EQ(a[0].kind, K::Key);
    // Blank and comment lines count too, so the last line of the text is number 16 and keeps that
    // number though its time, 0.25, sorts it first.
    EXPECT_EQ(a[0].line, 16);
    EXPECT_EQ(a[1].kind, K::Tap);
    EXPECT_EQ(a[1].point, (Vec2{1, -2.5f}));
    EXPECT_EQ(a[2].kind, K::TapObject);
    // The @ sign, the trailing spaces and the comment are gone, while the space inside the name
    // stays.
    EXPECT_EQ(a[2].text, "Kitchen/Big Bowl");
    EXPECT_EQ(a[3].kind, K::Down);
    EXPECT_EQ(a[4].kind, K::Move);
    EXPECT_EQ(a[5].kind, K::Up);
    EXPECT_EQ(a[6].kind, K::Drag);
    EXPECT_EQ(a[6].to, (Vec2{3, 4}));
    EXPECT_FLOAT_EQ(a[6].duration, 0.5f);
    EXPECT_EQ(a[7].kind, K::DragObject);
    EXPECT_EQ(a[7].text, "Kitchen/Egg");
    EXPECT_EQ(a[8].text, "Escape");
    EXPECT_EQ(a[9].kind, K::FocusLost);
    EXPECT_EQ(a[10].kind, K::FocusGained);
    EXPECT_EQ(a[11].kind, K::NetworkOff);
    EXPECT_EQ(a[12].kind, K::NetworkOn);
    EXPECT_EQ(a[13].kind, K::Screenshot);
    EXPECT_EQ(a[13].text, "out/end.png");
}

TEST(InputScriptReader, RejectsAnUnknownLineWithItsNumber) {
    // Each entry breaks one rule: a missing or surplus word, a bad number, a negative time or
    // duration, or a wrong keyword. 1e999 is too large even for a double, while 1e300 fits a
    // double but not a float, which ends near 3.4e38.
    const char* bad[] = {
        "jump 1 2",
        "at 1 jump 1 2",
        "at x tap 1 2",
        "at -1 tap 1 2",
        "at 1 tap 1",
        "at 1 tap 1 2 3",
        "at 1 tap @",
        "at 1 up now",
        "at 1 drag 1 2 to 3 4",
        "at 1 drag 1 2 3 4 over 1",
        "at 1 drag 1 2 to 3 4 over -1",
        "at 1 key",
        "at 1 focus off",
        "at 1 network lost",
        "at 1 screenshot",
        "at 1 tap 1e999 2",
        "at 1 tap 1e300 2",                // past what a float holds
        "at 1 drag 1 2 to 3 4 over 1e300", // would never end, holding every later gesture back
        "at 1 drag @Star to 3 -4e39 over 1",
        "at 1",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<ScriptAction> a;
        std::string error;
        // The header, a valid tap and a blank line put the bad line fourth. The valid lines around
        // it show that a single bad one fails the whole script.
        std::string script = std::string("# header\nat 0 tap 0 0\n\n") + line + "\nat 9 up\n";
        EXPECT_FALSE(ParseInputScript(script, a, error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
    }
}

TEST_F(ScriptFixture, TapLandsAtItsTimeAndLiftsOnTheNextFrame) {
    Run("at 0.5 tap @Kitchen/Egg\n"
        "at 1 tap -1.5 -3\n", // the area's centre again, by world point
        1.5);
    double down = TimeOf("Egg down"), up = TimeOf("Egg up");
    EXPECT_NEAR(down, 0.5, 1e-6);
    EXPECT_NEAR(up - down, kFixedStep, 1e-6);
    // The search starts after the first release, so only the second tap's press can satisfy it.
    EXPECT_EQ(play.Log().IndexOf("Egg down", play.Log().IndexOf("Egg up") + 1) >= 0, true);
    EXPECT_EQ(egg->Position(), (Vec3{-2, -3, 0})); // taps do not move it
}

TEST_F(ScriptFixture, DragMovesTheObjectToTheTargetKeepingTheGrip) {
    double focusLostAt = -1;
    e.app.focusChanged.Add([&](bool) { focusLostAt = e.time.gameTime; });
    // The drag lasts from 0.2 to 0.7, so every other line here falls due while it is still under
    // way.
    Run("at 0.2 drag @Kitchen/Egg to 3 4 over 0.5\n"
        "at 0.3 focus lost\n" // app lines are not held back by the drag
        "at 0.4 tap 9 9\n"    // the next tap waits for the drag to finish
        "at 0.4 network off\n",
        1.5);
    EXPECT_NEAR(focusLostAt, 0.3, 1e-6);
    EXPECT_FALSE(e.app.InternetReachable());
    // grabbed at the area's centre, 0.5 right of the pivot: the pivot ends 0.5 left of the target
    EXPECT_NEAR(egg->Position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(egg->Position().y, 4.0f, 1e-3f);
    // The pointer needs the full 0.5 seconds to reach the target and lifts one frame later.
    EXPECT_NEAR(TimeOf("Egg up") - TimeOf("Egg down"), 0.5 + kFixedStep, 1e-6);
}

TEST_F(ScriptFixture, DownMoveUpAndAppActions) {
    std::vector<std::string> shots;
    bool lastFocus = true;
    e.app.focusChanged.Add([&](bool f) { lastFocus = f; });
    Run("at 0.1 down -1.5 -3\n"
        "at 0.1 move 0 0\n" // one pointer event a frame: this comes a frame later
        "at 0.3 up\n"
        "at 0.4 screenshot before.png\n"
        "at 0.5 focus lost\n"
        "at 0.6 network off\n",
        0.7);
    // The press at (-1.5, -3) grips the egg with an offset of (-0.5, 0), so moving the pointer to
    // (0, 0) leaves the pivot at (-0.5, 0).
    EXPECT_NEAR(egg->Position().x, -0.5f, 1e-3f);
    EXPECT_NEAR(egg->Position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(play.Logged("screenshot before.png skipped: nothing draws in this run"));
    EXPECT_FALSE(lastFocus);
    EXPECT_FALSE(e.app.InternetReachable());

    // With a handler set, a screenshot line passes on its file name instead of logging that it was
    // skipped.
    e.input.onScreenshot = [&](const std::string& f) { shots.push_back(f); };
    Run("at 0.8 screenshot after.png\n"
        "at 0.8 network on\n"
        "at 0.8 tap @Kitchen/Nothing\n",
        0.2);
    EXPECT_EQ(shots, (std::vector<std::string>{"after.png"}));
    EXPECT_TRUE(e.app.InternetReachable());
    EXPECT_TRUE(play.Logged("script line 3: no object Kitchen/Nothing"));
}

// A press a finger could not make stops the run (exit code 2) with the line and what is in the way; the lines
// after it never play. Taps at world points stay free to land anywhere.
TEST_F(ScriptFixture, PressesOnObjectsAFingerCannotReachStopTheRun) {
    GameObject* far = e.world.Create("Far", e.world.FindPath("Kitchen"));
    far->SetPosition({9, 0, 0}); // past the 6.9 units a 9:16 screen shows on each side
    far->Add<BoxArea>();
    GameObject* lid = e.world.Create("Lid");
    // Centred on the egg's area, not its pivot, so it covers the point where a press on the egg
    // aims.
    lid->SetPosition({-1.5f, -3, 0});
    lid->Add<BoxArea>()->size = {3, 3};
    lid->Add<SpriteRenderer>()->sortingOrder = 5; // drawn over the egg, so it takes the press
    GameObject* mixer = e.world.Create("Mixer", e.world.FindPath("Kitchen"));
    mixer->SetPosition({4, 4, 0});
    mixer->Add<BoxArea>();
    mixer->Add<Follower>();
    struct Case {
        // Follows "at 0 " in the script, so a case of two lines must write the time of its second
        // line itself.
        const char* line;
        const char* refusal; // empty: plays
    };
    const Case cases[] = {
        {"tap @Kitchen/Far", "line 1: @Kitchen/Far is off the screen"},
        {"drag @Kitchen/Egg to 0 0 over 0.2", "line 1: @Kitchen/Egg is under @Lid"},
        {"down @Kitchen/Egg", "line 1: @Kitchen/Egg is under @Lid"},
        {"down @Kitchen/Mixer", ""},
        {"tap 9 0", ""},                           // a point off the screen: nothing is pressed, nothing refused
        {"unchecked\nat 0 down @Kitchen/Egg", ""}, // random play: the press goes to whatever is there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cases share one engine, so the quit flag, exit code and network state left by the
        // previous case are reset first.
        e.app.quitRequested = false;
        e.app.exitCode = 0;
        e.app.reachability = NetworkReachability::ReachableViaLocalArea;
        // The network line is a probe: if the script plays on, the network goes off; if the press
        // is refused, it stays on. A refused script must still count as finished, since Run
        // expects that.
        Run(std::string("at 0 ") + c.line + "\nat 0.1 network off\n", 0.3);
        EXPECT_EQ(e.app.exitCode, *c.refusal ? 2 : 0);
        EXPECT_EQ(e.app.quitRequested, *c.refusal != 0);
        if (*c.refusal) {
            EXPECT_TRUE(play.Logged(c.refusal));
        }
        EXPECT_EQ(e.app.InternetReachable(), *c.refusal != 0) << "the lines after a refused press never play";
        e.app.quitRequested = false;
        // Lifts the pointer that a "down" case leaves pressed, so that the next case starts with
        // no finger on the screen.
        Run("at 0 up\n", 0.1);
    }
    EXPECT_TRUE(play.Logged("Mixer down"));
}

TEST(InputScriptStart, FileErrorsNameTheFileAndLine) {
    Engine e;
    std::string error;
    EXPECT_FALSE(StartInputScript(e, "/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);

    std::string path = ::testing::TempDir() + "frosting_bad_script.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read. Opening the same path again below replaces the old script.
    std::ofstream(path) << "at 1 tap 0 0\nat 2 wiggle\n";
    EXPECT_FALSE(StartInputScript(e, path, error));
    EXPECT_EQ(error, path + ": line 2: unknown action 'wiggle': at 2 wiggle");
    // A failed start must leave no feed installed.
    EXPECT_FALSE(e.input.feed);

    std::ofstream(path) << "at 1 key a\n";
    EXPECT_TRUE(StartInputScript(e, path, error));
    // A key press shows for a single frame, so the run has to end on the very frame in which the
    // line falls due. The script's "a" also answers to "A".
    e.RunFor(1.0);
    EXPECT_TRUE(e.input.KeyPressed("A"));
}

TEST(PlayHelper, LoadsScenesAndReadsLogAndPreferences) {
    Engine e;
    e.scenes.SetBuildList({"Menu", "Kitchen"});
    e.scenes.RegisterBuilder("Kitchen", [](Engine& en) {
        GameObject* cam = en.world.Create("Main Camera");
        cam->SetPosition({0, 0, -10});
        cam->Add<Camera>();
        GameObject* bowl = en.world.Create("Bowl");
        bowl->Add<BoxArea>()->size = {2, 2};
        bowl->Add<Follower>();
    });
    e.scenes.RegisterBuilder("Menu", [](Engine&) {});
    e.Boot();
    frosting::test::Play play(e);
    play.Load("Kitchen");
    EXPECT_EQ(play.SceneName(), "Kitchen");
    EXPECT_TRUE(play.Logged("Loaded scene Kitchen"));
    // The bowl starts at the origin and follows the pointer, so it ends at the target. The release
    // is part of the drag, which is why "Bowl up" is logged.
    play.Drag("Bowl", {1, 2}, 0.25f);
    EXPECT_NEAR(play.PositionOf("Bowl").y, 2, 1e-3f);
    EXPECT_TRUE(play.Logged("Bowl up"));
    e.prefs->SetInt("CurrentCake", 3);
    EXPECT_EQ(play.Pref("CurrentCake"), 3);
    // A key never stored reads as 0, so this lookup cannot tell it from a stored 0.
    EXPECT_EQ(play.Pref("NeverWritten"), 0);
}
