#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Missing.h"

using namespace engine;

namespace {
std::array<int, 4> At(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Close(std::array<int, 4> a, std::array<int, 4> b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[size_t(i)] - b[size_t(i)]) > 3)
            return false;
    return true;
}

// Takes a picture from inside a frame, the way the input script's `screenshot` action does.
class ShootOnce : public ComponentT<ShootOnce> {
public:
    static constexpr const char* kTypeName = "ShootOnce";
    std::string file;
    void Update() override {
        if (!file.empty() && engine().input.onScreenshot)
            engine().input.onScreenshot(file);
        file.clear();
    }
};
} // namespace

// The built atlas must hold demo/square; its centre texel is the colour the screenshot must show.
TEST(RenderHeadless, ScreenshotShowsTheSceneAtKnownPoints) {
    std::string data = AssetsDir();
    std::ifstream in(data + "/atlas.json");
    if (!in)
        FROSTING_MISSING("the built atlas in " << data);
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(manifest.is_discarded());
    if (!manifest["sprites"].contains("demo/square"))
        FROSTING_MISSING("demo/square in the built atlas");
    const auto& sq = manifest["sprites"]["demo/square"];
    int pw = 0, ph = 0;
    std::vector<uint8_t> page;
    ASSERT_TRUE(ReadPng(data + "/" + manifest["pages"][sq["page"].get<size_t>()].get<std::string>(), pw, ph, page));
    int x = sq["x"], y = sq["y"], w = sq["w"], h = sq["h"];
    std::array<int, 4> square = At(page, pw, x + w / 2, y + h / 2);

    Engine e;
    e.SetScreenSize(90, 160);
    std::string mid = ::testing::TempDir() + "render_mid.png", last = ::testing::TempDir() + "render_last.png";
    e.scenes.SetBuildList({"Shot"});
    e.scenes.RegisterBuilder("Shot", [&](Engine& en) {
        GameObject* cam = en.world.Create("Main Camera");
        cam->SetLocalPosition({0, 0, -10});
        auto* c = cam->Add<Camera>();
        c->orthographicSize = 8;
        c->backgroundColor = {126 / 255.0f, 217 / 255.0f, 181 / 255.0f, 1}; // mint
        GameObject* sq = en.world.Create("Square");
        auto* sr = sq->Add<SpriteRenderer>();
        sr->sprite.name = "demo/square";
        sr->size = {4, 4};
        sq->Add<ShootOnce>()->file = mid;
    });
    e.Boot();
    AppOptions opt;
    opt.headless = true;
    opt.seconds = 0.1;
    opt.screenshot = last;
    ASSERT_EQ(MakeHeadlessBackend()->Run(e, opt), 0);

    for (const std::string& file : {mid, last}) {
        int sw = 0, sh = 0;
        std::vector<uint8_t> shot;
        ASSERT_TRUE(ReadPng(file, sw, sh, shot)) << file;
        EXPECT_EQ(sw, 90);
        EXPECT_EQ(sh, 160);
        EXPECT_TRUE(Close(At(shot, sw, 2, 2), {126, 217, 181, 255})) << file << ": background in the corner";
        EXPECT_TRUE(Close(At(shot, sw, 45, 80), square)) << file << ": the square's own colour in the middle";
        // 4 units of 16 visible = 40 px tall: 30 px above the centre is background again.
        EXPECT_TRUE(Close(At(shot, sw, 45, 80 - 30), {126, 217, 181, 255})) << file;
        std::remove(file.c_str());
    }
}

TEST(RenderWindow, OpensAndDrawsUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        FROSTING_MISSING("xvfb-run (Debian's xvfb)");
    std::string shot = ::testing::TempDir() + "render_window.png";
    std::remove(shot.c_str());
    // Leak checking of sanitizer builds is SanitizerDemoRunTest's business; the GL driver's own would fail this.
    // Each run starts its display search at a number of its own: two test runs side by side once took the same
    // display, and one lost its window mid-run. A virtual display that does not come up (seen once on a loaded
    // machine: the run never returned) is bounded by a time limit and tried once more on another display.
    // The virtual display has no session bus: without an address, opening the window makes the bus library fork
    // to start one, and in a sanitizer build that forked child can stop for ever on the allocator's lock that one
    // of the game's worker threads held at the fork (the game then waits for it): the run hung before its first
    // frame. An address that cannot be reached makes the library give up without forking.
    int rc = -1;
    for (int attempt = 0; attempt < 2 && rc != 0; ++attempt) {
        std::remove(shot.c_str());
        std::string cmd =
            "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEO_X11_FORCE_EGL=1 "
            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/frosting-test-bus timeout 90 xvfb-run -a -n " +
            std::to_string(100 + ::getpid() % 800 + attempt * 50) + " " + std::string(FROSTING_BINARY_DIR) +
            "/frosting --seconds 0.3 --size 90x160 --screenshot " + shot + " >/dev/null 2>&1";
        rc = std::system(cmd.c_str());
        if (rc != 0)
            std::printf("window run %d ended with %d\n", attempt + 1, rc);
    }
    ASSERT_EQ(rc, 0);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(ReadPng(shot, w, h, px)) << "the window wrote no picture";
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    std::remove(shot.c_str());
}
