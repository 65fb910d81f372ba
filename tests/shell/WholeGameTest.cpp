#include <unistd.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/services/FilePreferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "shell/PrefKeys.h"
#include "tests/kitchen/KitchenFixture.h"

namespace {

struct ScreenSize {
    int width, height;
    bool walk; // every pressable control is looked at, every frame
};
std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The box a pressable shape takes on its object, in local units: a button's rectangle, a touch area's shape.
bool LocalBox(const engine::Component& c, engine::Vec2& lo, engine::Vec2& hi) {
    using namespace engine;
    if (auto* box = dynamic_cast<const BoxArea*>(&c)) {
        lo = box->offset - box->size * 0.5f;
        hi = box->offset + box->size * 0.5f;
    } else if (auto* circle = dynamic_cast<const CircleArea*>(&c)) {
        lo = circle->offset - Vec2{circle->radius, circle->radius};
        hi = circle->offset + Vec2{circle->radius, circle->radius};
    } else if (auto* poly = dynamic_cast<const PolygonArea*>(&c); poly && !poly->points.empty()) {
        lo = hi = poly->points[0];
        for (Vec2 p : poly->points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        lo = lo + poly->offset;
        hi = hi + poly->offset;
    } else {
        return false;
    }
    return true;
}

// Watches every enabled button and touch area, frame by frame, and keeps the worst share of one that was off the
// screen while some of it showed and it had stood still for half a second (not sliding in, not carried by a
// finger). A control fully off the screen is parked: a press the script aims at one fails the run by itself.
class ReachWatch {
public:
    void Frame(engine::Engine& e) {
        using namespace engine;
        Camera* cam = Camera::Main();
        if (!cam)
            return;
        // the objects that carry a pressable shape, looked for twice a second (the tree is large)
        if (frame_++ % kStill == 0) {
            holders_.clear();
            for (SlotId id : e.world.Roots())
                if (GameObject* root = e.world.Resolve(id))
                    Collect(*root);
        }
        WorldRect screen = cam->PlayRect();
        for (const auto& h : holders_) {
            GameObject* o = h.Get();
            if (!o || !o->ActiveInHierarchy())
                continue;
            for (const auto& c : o->Components()) {
                if (!c || !c->enabled())
                    continue;
                Vec2 lo, hi;
                if (auto* area = dynamic_cast<TouchArea*>(c.get()); area && LocalBox(*area, lo, hi)) {
                    Judge(e, *area, "touch area", lo, hi, screen, [area](Vec2 w) { return area->Contains(w); });
                } else if (IsLiveButton(*o, *c)) {
                    Vec2 size, pivot;
                    ElementRect(*o, size, pivot);
                    lo = {-size.x * pivot.x, -size.y * pivot.y};
                    hi = lo + size;
                    // the part of a button its scrolling window cuts away does not show (a child scrolls to it)
                    Judge(e, *c, "button", lo, hi, screen,
                          [o](Vec2 w) { return ElementContains(*o, w) && InsideItsClips(*o, w); });
                }
            }
        }
    }
    float worstShare = 0;
    std::string worst;

private:
    static constexpr int kStill = 30; // frames

    struct Seen {
        std::array<float, 4> box{};
        int stillFrames = 0;
    };
    static bool IsLiveButton(const engine::GameObject& o, const engine::Component& c) {
        auto* b = dynamic_cast<const engine::Button*>(&c);
        auto* image = o.Get<engine::Image>();
        // a button without its picture shows nothing and takes nothing
        return b && b->interactable && image && image->enabled();
    }
    static bool InsideItsClips(const engine::GameObject& o, engine::Vec2 w) {
        for (const engine::GameObject* p = o.Parent(); p; p = p->Parent())
            if (auto* r = p->Get<engine::RectSize>(); r && r->clipChildren && !r->Contains(w))
                return false;
        return true;
    }
    void Collect(engine::GameObject& o) {
        if (!o.ActiveInHierarchy())
            return;
        for (const auto& c : o.Components())
            if (dynamic_cast<engine::TouchArea*>(c.get()) || dynamic_cast<engine::Button*>(c.get())) {
                holders_.push_back(&o);
                break;
            }
        for (int i = 0; i < o.ChildCount(); ++i)
            if (engine::GameObject* ch = o.Child(i))
                Collect(*ch);
    }
    static std::string ObjectPathOf(const engine::GameObject& o) {
        std::string path = o.Name();
        for (const engine::GameObject* p = o.Parent(); p; p = p->Parent())
            path = p->Name() + "/" + path;
        return path;
    }
    template <class Inside>
    void Judge(engine::Engine& e, const engine::Component& c, const char* what, engine::Vec2 lo, engine::Vec2 hi,
               const engine::WorldRect& screen, Inside inside) {
        using namespace engine;
        Affine2 m = c.gameObject().WorldMatrix();
        Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
        std::array<float, 4> box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (Vec2 p : corners)
            box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
        Seen& seen = seen_[&c];
        seen.stillFrames = seen.box == box ? seen.stillFrames + 1 : 0;
        seen.box = box;
        // judged once it has stood still long enough; standing on, it stays as it was judged
        if (seen.stillFrames != kStill || box[2] - box[0] < 1e-3f || box[3] - box[1] < 1e-3f)
            return; // on its way somewhere, judged already, or shrunk to nothing
        if (box[0] >= screen.left && box[2] <= screen.right && box[1] >= screen.bottom && box[3] <= screen.top)
            return;
        int in = 0, out = 0;
        constexpr int kSteps = 12;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j) {
                Vec2 w = m.Apply({lo.x + (hi.x - lo.x) * (float(i) + 0.5f) / kSteps,
                                  lo.y + (hi.y - lo.y) * (float(j) + 0.5f) / kSteps});
                if (inside(w))
                    (screen.Contains(w) ? in : out)++;
            }
        if (in == 0)
            return;
        float share = float(out) / float(in + out);
        if (share > worstShare) {
            worstShare = share;
            worst = std::string(what) + " " + ObjectPathOf(c.gameObject()) + " at " + std::to_string(e.time.gameTime) +
                    " s";
        }
    }
    std::vector<engine::Handle<engine::GameObject>> holders_;
    std::unordered_map<const engine::Component*, Seen> seen_;
    uint64_t frame_ = 0;
};

class WholeGame : public KitchenFixture, public ::testing::WithParamInterface<ScreenSize> {};

} // namespace

// Two rounds on a fresh install, the way a child plays them: the first cake through the kitchen, the doll scene,
// the contest, fifty bites and Next; Home from the kitchen Next opened, the menu with cake 2 unlocked; the second
// cake through the kitchen and the second doll, Home at the end. The script is put together from the kitchen's and
// the dolls' scripts by tools/whole_game.py: after changing those, run it again.
// Played on phones from 9:16 to 20:9, the tall tablet, a 4:3 tablet and a landscape window: every press of the
// script must land on what it aims at (the script player stops the run otherwise), and on the screens children
// hold no control that shows lies more than 40 % off the screen at any frame.
TEST_P(WholeGame, TheWholeGamePlaysTwoRoundsFromAFreshInstall) {
    const ScreenSize size = GetParam();
    // the saved cakes go to a real preferences file, read back after the game has closed
    const std::string path = ::testing::TempDir() + "frosting_whole_game_prefs_" + std::to_string(getpid()) + ".json";
    std::remove(path.c_str());
    play.reset();
    engine.reset();
    engine::EngineConfig config;
    config.screenWidth = size.width;
    config.screenHeight = size.height;
    engine = std::make_unique<engine::Engine>(config, std::make_unique<engine::FilePreferences>(path));
    play = std::make_unique<frosting::test::Play>(*engine);
    Boot();
    AnalyticsReady();
    std::ifstream file(engine::ScenesDir() + "/WholeGame.script");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<engine::ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript(text.str(), actions, error)) << error;
    ASSERT_FALSE(actions.empty());
    ASSERT_TRUE(engine::StartInputScript(*engine, engine::ScenesDir() + "/WholeGame.script", error)) << error;
    ReachWatch reach;
    while (engine->time.gameTime < actions.back().time && !engine->app.quitRequested) {
        play->Frames(1);
        if (size.walk)
            reach.Frame(*engine);
    }
    EXPECT_EQ(engine->app.exitCode, 0) << "a press the script aimed at could not be made (the log says which)";
    EXPECT_LE(reach.worstShare, 0.4f) << reach.worst;
    // Home in the second contest: the loading screen (and its interstitial) until the menu
    for (int i = 0; i < 60 && Count("Loaded scene MainMenu") < 3; ++i)
        play->Advance(1.0);

    std::string loads;
    for (const auto& line : play->Log().Lines())
        if (line.rfind("Loaded scene ", 0) == 0)
            loads += line.substr(13) + " ";
    EXPECT_EQ(loads, "Splash MainMenu CakeGamePlay Loading DollCakeGamePlay " // round 1
                     "Loading CakeGamePlay Loading MainMenu "                 // Next, then Home from the kitchen
                     "CakeGamePlay Loading DollCakeGamePlay "                 // round 2
                     "Loading MainMenu ");

    // every analytics event of both rounds, in order: a kitchen that ends in the doll scene sends no end event,
    // the one Next opened is left by Home and sends one
    std::vector<std::string> events;
    for (const auto& line : play->Log().Lines())
        if (line.rfind("analytics ", 0) == 0)
            events.push_back(line.substr(10));
    const std::vector<std::string> expectedEvents = {
        "making_0_start making_0_start=started", "doll_0_start doll_0_start=started",
        "doll_0_end doll_0_end=completed",       "making_1_start making_1_start=started",
        "making_1_end making_1_end=completed",   "making_1_start making_1_start=started",
        "doll_1_start doll_1_start=started",     "doll_end doll_end=completed"};
    EXPECT_EQ(events, expectedEvents);

    // the first contest is the child's (each side logs the result once), and both cakes were eaten up
    std::vector<std::string> results;
    for (const auto& line : play->Log().Lines())
        if (line == "player1 won" || line == "player2 won")
            results.push_back(line);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], "player1 won");
    EXPECT_EQ(results[1], "player1 won");
    EXPECT_EQ(Count("Cake eaten up"), 2);

    EXPECT_EQ(play->SceneName(), "MainMenu");
    for (const auto& line : play->Log().Lines())
        EXPECT_EQ(line.find("scenes/"), std::string::npos) << "a scene problem: " << line;

    // both cakes in the file, the second unlocked and nothing beyond it
    play.reset();
    engine.reset();
    engine::FilePreferences saved(path);
    EXPECT_EQ(saved.GetInt(PrefKeys::BakeCakeTotal), 2);
    for (int cake = 0; cake < 2; ++cake)
        for (int layer = 0; layer < 3; ++layer)
            for (int slot = 0; slot < 3; ++slot)
                EXPECT_TRUE(saved.HasKey(PrefKeys::BakeCake(layer, slot, cake))) << cake << layer << slot;
    EXPECT_EQ(saved.GetInt(PrefKeys::CurrentCake), 1);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeGame,
                         ::testing::Values(ScreenSize{540, 960, false}, ScreenSize{1080, 2400, true},
                                           ScreenSize{1170, 2532, true}, ScreenSize{1200, 1920, true},
                                           ScreenSize{1536, 2048, true}, ScreenSize{1280, 720, false},
                                           ScreenSize{720, 960, true}),
                         SizeName);
