#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace frosting::test {

/// Plays a running engine like a player would, for scene-level tests: taps, drags and keys go through the same
/// input injection as the window and the input script; time advances in fixed 1/60 s frames.
///
///     engine::Engine e;  ...  Play play(e);
///     play.Tap("Canvas/PlayButton");
///     play.Drag("Kitchen/Egg", {1.5f, -2}, 0.5f);
///     play.Advance(1.0);
///     EXPECT_TRUE(play.Logged("Loaded scene Loading"));
///     EXPECT_EQ(play.Pref("CurrentCake"), 1);
class Play {
public:
    /// Starts capturing the log; the engine must outlive the helper.
    explicit Play(engine::Engine& engine) : engine_(engine) {}

    // --- pointer (world units; objects by "Root/Child" path or by name) -----

    /// Down in one frame, up in the next.
    void Tap(engine::Vec2 world);
    void Tap(std::string_view objectPath);
    /// Pointer down at a world point, one frame.
    void Press(engine::Vec2 world);
    /// Pointer moves (held or not), one frame.
    void MoveTo(engine::Vec2 world);
    /// Pointer up where it last was, one frame.
    void Release();
    /// Down at `from`, a move every frame for `seconds`, up in the frame after arriving.
    void Drag(engine::Vec2 from, engine::Vec2 to, float seconds);
    void Drag(std::string_view objectPath, engine::Vec2 to, float seconds);
    /// A finger (id 1 and up) down at a world point, or up where it went down; one frame each.
    void FingerDown(int id, engine::Vec2 world);
    void FingerUp(int id);
    /// A key press, one frame.
    void Key(std::string name);

    // --- app ----------------------------------------------------------------

    void FocusLost() { engine_.app.SetFocus(false); }
    void FocusGained() { engine_.app.SetFocus(true); }
    void Network(bool on);

    // --- scenes and time ----------------------------------------------------

    /// Asks for a scene and runs the frame that builds it (its components Start in the next frame).
    void Load(const std::string& scene);
    /// Name of the open scene.
    const std::string& SceneName() const { return engine_.scenes.Active().name; }

    /// Runs seconds / (1/60 s) frames, at least one (game time follows the time scale).
    void Advance(double seconds);
    /// Runs n frames.
    void Frames(int n = 1);

    // --- reading ------------------------------------------------------------

    /// An object by path or name; fails the test (returns null) when there is none.
    engine::GameObject* Object(std::string_view path) const;
    /// A component of an object by path; null when either is missing.
    template <class T> T* Get(std::string_view path) const {
        engine::GameObject* o = Object(path);
        return o ? o->Get<T>() : nullptr;
    }
    /// World position of an object by path ({} when missing).
    engine::Vec3 PositionOf(std::string_view path) const;
    /// A preference value (0 when never written).
    int Pref(std::string_view key) const { return engine_.prefs->GetInt(key); }
    /// The log captured since the helper was made.
    const engine::LogCapture& Log() const { return log_; }
    bool Logged(std::string_view line) const { return log_.Contains(line); }
    engine::Engine& engine() const { return engine_; }

private:
    void Send(void (engine::Input::*fn)(int, float, float), int id, engine::Vec2 world);

    engine::Engine& engine_;
    engine::LogCapture log_;
    engine::Vec2 last_;
    std::map<int, engine::Vec2> fingers_;
};

} // namespace frosting::test
