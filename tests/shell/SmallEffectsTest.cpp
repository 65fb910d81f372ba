/*
 * Exercises small visual components one at a time in a bare engine, without loading a scene. Each
 * test builds its own objects, steps frames by hand and reads the resulting sprite, material,
 * position or particle count. Components whose settings matter at wake-up are added to an inactive
 * object, configured and then activated. The fixture adds a camera and an event system, which the
 * touch test needs to turn world positions into presses.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectSize.h"
#include "shell/SmallEffects.h"
#include "tests/support/Play.h"

using namespace engine;

namespace {

// The engine is declared before the player that refers to it, so it is built first and destroyed
// last.
struct Effects : ::testing::Test {
    Engine e;
    frosting::test::Play play{e};
    GameObject* camera = nullptr;
    void SetUp() override {
        camera = e.world.Create("Main Camera");
        camera->SetPosition({0, 0, -10});
        camera->Add<Camera>()->orthographicSize = 10;
        e.world.Create("EventSystem")->Add<EventSystem>();
    }
    // The references carry names only, which is all the tests compare.
    std::vector<SpriteRef> Pictures(std::initializer_list<const char*> names) {
        std::vector<SpriteRef> v;
        for (const char* n : names)
            v.push_back(SpriteRef{n});
        return v;
    }
};

// No interval is set, so the default of 0.5 s applies, and the first picture waits for it too: a
// at 0.5 s, b at 1.0 s, c at 1.5 s and, when looping, a again at 2.0 s.
TEST_F(Effects, PicturesChangeEveryIntervalAndTheLastStaysOrTheFirstComesBack) {
    for (bool loop : {false, true}) {
        GameObject* o = e.world.Create(loop ? "Looping" : "Once");
        o->SetActive(false); // set up as a scene sets it up, then woken
        auto* sprite = o->Add<SpriteRenderer>();
        auto* blink = o->Add<BlinkAnimation>();
        blink->animArray = Pictures({"a", "b", "c"});
        blink->loop = loop;
        o->SetActive(true);
        double t0 = e.time.gameTime;
        std::vector<std::pair<double, std::string>> changes;
        // Starting from an empty name keeps the renderer's blank state from being recorded as a
        // change.
        std::string last;
        // 150 frames are 2.5 s, long enough to see the loop return and to show that a single run
        // changes nothing after its third picture.
        for (int f = 0; f < 150; ++f) {
            e.Frame(kFixedStep);
            if (sprite->sprite.name != last) {
                last = sprite->sprite.name;
                changes.push_back({e.time.gameTime - t0, last});
            }
        }
        ASSERT_GE(changes.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(changes[i].first, 0.5 * double(i + 1), 1.5 / 60) << "loop " << loop;
        if (loop) {
            ASSERT_GE(changes.size(), 4u);
            EXPECT_EQ(changes[3].second, "a");
            EXPECT_NEAR(changes[3].first, 2.0, 1.5 / 60) << "the first returns 0.5 s after the last";
        } else {
            EXPECT_EQ(changes.size(), 3u);
            EXPECT_EQ(sprite->sprite.name, "c");
        }
    }
}

TEST_F(Effects, AZeroIntervalShowsEachPictureForAFrameAndAnEmptyListDoesNothing) {
    GameObject* o = e.world.Create("Fast");
    o->SetActive(false);
    auto* sprite = o->Add<SpriteRenderer>();
    auto* blink = o->Add<BlinkAnimation>();
    blink->animArray = Pictures({"a", "b"});
    // A wait of zero still has to yield until the next frame. Six frames over two pictures
    // therefore give three full rounds, not an endless loop within one frame.
    blink->time = 0;
    blink->loop = true;
    o->SetActive(true);
    std::vector<std::string> seen;
    for (int f = 0; f < 6; ++f) {
        e.Frame(kFixedStep);
        seen.push_back(sprite->sprite.name);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));

    GameObject* empty = e.world.Create("Empty");
    empty->Add<SpriteRenderer>();
    auto* none = empty->Add<BlinkAnimation>();
    none->loop = true;
    // Counted before the frame in which the empty animation would start. The comparison allows a
    // lower number, since other routines may end in that frame.
    size_t before = e.routines.Count();
    e.Frame(kFixedStep);
    EXPECT_LE(e.routines.Count(), before) << "nothing keeps running for an empty list";
}

// The effect's position serves as the record of the last accepted touch: a refused tap leaves it
// at the previous point, an accepted one moves it.
TEST_F(Effects, SparklesBurstWhereTheFieldIsTouchedOncePerTouchAndNotOnTheInterfaceOrTheBanner) {
    GameObject* fx = e.world.Create("Sparkles");
    fx->Add<ParticlePlayOnTocuh>();
    auto* burst = fx->Add<ParticleEffect>();
    burst->burstCount = 5;
    // Shorter than one frame of 1/60 s, so a burst is over before a held touch is checked again.
    burst->duration = 0.01f;
    GameObject* panel = e.world.Create("Panel");
    // Two units wide and high around (4, 4), the panel is hit by the later tap there and lies
    // clear of the field touches.
    panel->SetPosition({4, 4, 0});
    panel->Add<RectSize>()->size = {2, 2};
    panel->Add<Image>();
    e.Frame(kFixedStep);

    play.Press({1, 2});
    EXPECT_NEAR(fx->Position().x, 1, 1e-3);
    EXPECT_NEAR(fx->Position().y, 2, 1e-3);
    size_t born = burst->Particles().size();
    EXPECT_EQ(born, 5u);
    play.MoveTo({1, 2});
    play.Frames(5); // held: no second burst
    // Particles may die during the five frames, so the count may fall, but a second burst would
    // raise it.
    EXPECT_LE(burst->Particles().size(), born);
    play.Release();

    play.Tap(Vec2{4, 4}); // on the panel
    EXPECT_NEAR(fx->Position().x, 1, 1e-3);
    play.Tap(Vec2{0, -9.5f}); // in the banner strip at the bottom
    EXPECT_NEAR(fx->Position().y, 2, 1e-3);
    // A field touch after the two refused ones must work again.
    play.Tap(Vec2{-2, 0});
    EXPECT_NEAR(fx->Position().x, -2, 1e-3);
}

TEST_F(Effects, GrayscaleDrawsGreyWithItsShaderAndTheNormalLookWithout) {
    GameObject* sprite = e.world.Create("Sprite");
    auto* r = sprite->Add<SpriteRenderer>();
    sprite->Add<GrayscaleEffect>();
    EXPECT_TRUE(IsGrayscale(r->sharedMaterial));

    GameObject* image = e.world.Create("Image");
    // The shader name has to be in place before the effect wakes, so the object stays asleep while
    // it is set up.
    image->SetActive(false);
    auto* img = image->Add<Image>();
    auto* g = image->Add<GrayscaleEffect>();
    g->shader = "Custom/UI/NoSuchShader";
    image->SetActive(true);
    e.Frame(kFixedStep);
    EXPECT_EQ(img->material, nullptr) << "a missing shader keeps the normal look";

    // a forced material takes over on the next frame; disabling gives an image its normal look back
    g->shader = kGrayscaleShader;
    g->ForceMaterial = std::make_shared<Material>();
    e.Frame(kFixedStep);
    EXPECT_EQ(img->material, g->ForceMaterial);
    EXPECT_TRUE(IsGrayscale(img->material));
    // No frame follows: disabling must clear the material at once.
    g->SetEnabled(false);
    EXPECT_EQ(img->material, nullptr);

    GameObject* bare = e.world.Create("Bare");
    bare->Add<GrayscaleEffect>();
    e.Frame(kFixedStep); // nothing to draw, nothing changed, no crash
}

TEST_F(Effects, TheMiniGamePlaceholderChecksItsListsBeforeReadingThem) {
    LogCapture log;
    GameObject* screen = e.world.Create("MiniGame");
    auto* m = screen->Add<MiniGameManager>();
    // With no levels the call must return without reading index 0.
    m->LevelSetter(); // no levels at all
    // The picture sits two steps below the level, under an entry, and that is where the setter
    // must find its image.
    GameObject* level = e.world.Create("Level", screen);
    GameObject* entry = e.world.Create("Entry", level);
    GameObject* picture = e.world.Create("Picture", entry);
    auto* img = picture->Add<Image>();
    m->Levels = {Handle<GameObject>(level)};
    m->index = 2;
    m->Level1 = Pictures({"x"});
    m->LevelSetter();
    EXPECT_TRUE(img->sprite.Empty()) << "index 2 of a one-picture list is skipped";
    // The same objects with a valid index now receive the picture, which shows that the earlier
    // skip came from the index and not from the hierarchy.
    m->index = 0;
    m->LevelSetter();
    EXPECT_EQ(img->sprite.name, "x");
    EXPECT_TRUE(log.Contains("index is  0"));
    m->CheckResult();
    EXPECT_TRUE(log.Contains("result "));
}

} // namespace
