/*
 * Turns test calls into injected input and fixed-step frames on a running engine. Pointer calls
 * end in Send, which maps a world point to an input point, injects it and runs one frame. Mouse
 * calls share last_ and fingers keep their points by id, so a release lands where that pointer was
 * last sent.
 */
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/InputScript.h"

namespace frosting::test {

using engine::Vec2;

void Play::Send(void (engine::Input::*fn)(int, float, float), int id, Vec2 world) {
    Vec2 p = engine::InjectPointForWorld(engine_, world);
    (engine_.input.*fn)(id, p.x, p.y);
    if (id == engine::kMousePointerId)
        last_ = world;
    Frames(1);
}

void Play::Tap(Vec2 world) {
    Press(world);
    Release();
}

void Play::Tap(std::string_view objectPath) {
    if (engine::GameObject* o = Object(objectPath))
        Tap(engine::ObjectTapPoint(*o));
}

void Play::Press(Vec2 world) {
    Send(&engine::Input::PointerDown, engine::kMousePointerId, world);
}
void Play::MoveTo(Vec2 world) {
    Send(&engine::Input::PointerMove, engine::kMousePointerId, world);
}
void Play::Release() {
    Send(&engine::Input::PointerUp, engine::kMousePointerId, last_);
}

void Play::Drag(Vec2 from, Vec2 to, float seconds) {
    Press(from);
    double start = engine_.time.gameTime;
    for (;;) {
        // Press has already run a frame, so t is taken for the coming one: at normal time scale a
        // 0.5 s drag moves at 1/30, 2/30 up to 29/30, and the exact end point makes move 30. Zero
        // or negative seconds go straight to the end point.
        double t = seconds > 0 ? (engine_.time.gameTime + engine::kFixedStep - start) / seconds : 1.0;
        if (t >= 1.0 - 1e-6)
            break;
        MoveTo(from + (to - from) * float(t));
    }
    MoveTo(to);
    Release();
}

void Play::Drag(std::string_view objectPath, Vec2 to, float seconds) {
    if (engine::GameObject* o = Object(objectPath))
        Drag(engine::ObjectTapPoint(*o), to, seconds);
}

void Play::FingerDown(int id, Vec2 world) {
    fingers_[id] = world;
    Send(&engine::Input::PointerDown, id, world);
}

void Play::FingerUp(int id) {
    // Read before the erase, which drops the stored point.
    Vec2 at = fingers_[id];
    fingers_.erase(id);
    Send(&engine::Input::PointerUp, id, at);
}

void Play::Key(std::string name) {
    engine_.input.KeyDown(std::move(name));
    Frames(1);
}

void Play::Network(bool on) {
    engine_.app.reachability =
        on ? engine::NetworkReachability::ReachableViaLocalArea : engine::NetworkReachability::NotReachable;
}

void Play::Load(const std::string& scene) {
    engine_.scenes.Load(scene);
    Frames(1);
}

void Play::Advance(double seconds) {
    // counted in frames so a frozen time scale cannot stall the test; frames spent under a full-screen ad
    // (the game suspended, closed by itself headless within seconds) do not count
    long frames = std::max(1L, std::lround(seconds / double(engine::kFixedStep)));
    // Up to 3600 suspended frames are given back through --i; later ones count, so a game that
    // stays suspended still ends the loop.
    long suspendedBudget = std::lround(60.0 / double(engine::kFixedStep));
    for (long i = 0; i < frames && !engine_.app.quitRequested; ++i) {
        // Read before the frame runs, since that frame may change it.
        bool suspended = engine_.Suspended();
        engine_.Frame(engine::kFixedStep);
        if (suspended && suspendedBudget-- > 0)
            --i;
    }
}

void Play::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.Frame(engine::kFixedStep);
}

engine::GameObject* Play::Object(std::string_view path) const {
    engine::GameObject* o = engine::FindObjectForScript(engine_, path);
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value;
    // callers must handle the null.
    EXPECT_NE(o, nullptr) << "no object " << path;
    return o;
}

engine::Vec3 Play::PositionOf(std::string_view path) const {
    engine::GameObject* o = Object(path);
    return o ? o->Position() : engine::Vec3{};
}

} // namespace frosting::test
