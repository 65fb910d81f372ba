/*
 * Drives rubbing, particle, sprite, sound and overlay components directly from code and compares
 * them with figures worked out by hand or by a plain count. The scratch tests climb from the bare
 * mask, through the card that reports its covered share, to the manager that feeds it pointer
 * strokes. Tests that need a world build their own Engine, so no state passes between them. Time
 * moves only when a test calls Simulate or RunFor, which keeps the expected counts exact.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/WavFile.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Texels of a w x h mask whose centres lie in the circle, counted the slow way.
int BruteCount(int w, int h, float cx, float cy, float r) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances are measured from texel centres in units of the radius, and the rim counts
            // as inside. With the centre at 10.5 and r 0.6, texel 10 is at distance 0 and texel 11
            // at 1 / 0.6 = 1.67, so just one texel counts.
            float dx = (float(x) + 0.5f - cx) / r, dy = (float(y) + 0.5f - cy) / r;
            if (dx * dx + dy * dy <= 1.0f)
                ++n;
        }
    return n;
}

} // namespace

TEST(ComponentDataScratch, MaskDabCountsExactlyAndMarksDirtyRect) {
    struct Case {
        float cx, cy, r;
    };
    // inside, across the left/bottom edges, across the top-right corner, tiny, off the mask
    const Case cases[] = {{16, 16, 5}, {1.2f, 3.7f, 6.3f}, {30.5f, 31.0f, 4}, {10.5f, 10.5f, 0.6f}, {-20, 5, 3}};
    for (const Case& c : cases) {
        ScratchMask m;
        m.Resize(32, 32, true);
        // Drops anything marked so far, so the rect read below comes from the dab alone.
        m.ClearDirty();
        int expected = BruteCount(32, 32, c.cx, c.cy, c.r);
        // The last argument false bares texels and true covers them; the result is how many texels
        // changed, not how many the circle touches.
        EXPECT_EQ(m.Dab(c.cx, c.cy, c.r, c.r, false), expected) << c.cx << "," << c.cy;
        EXPECT_EQ(m.CoveredCount(), 32 * 32 - expected);
        // the dirty rect is exactly the box of bared texels
        TexelRect box{32, 32, 0, 0};
        // The box starts inside out, low edges at 32 and high edges at 0, so the first bared texel
        // sets all four. High edges are exclusive, hence the + 1.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (m.At(x, y) == 0)
                    box.Merge({x, y, x + 1, y + 1});
        // The dab off the mask leaves the box inside out, so there the rect is only asked whether
        // it is empty.
        if (expected == 0)
            EXPECT_TRUE(m.Dirty().Empty());
        else
            EXPECT_EQ(m.Dirty(), box);
        // a second dab on the same spot changes nothing and the count stays put
        EXPECT_EQ(m.Dab(c.cx, c.cy, c.r, c.r, false), 0);
        // Covering the same circle gives back exactly the texels it bared, which returns the mask
        // to full.
        EXPECT_EQ(m.Dab(c.cx, c.cy, c.r, c.r, true), expected);
        EXPECT_EQ(m.CoveredCount(), 32 * 32);
    }
}

TEST(ComponentDataScratch, CardReportsCoveredShareAndClearFill) {
    Engine e;
    GameObject* obj = e.world.Create("Card");
    obj->SetPosition({2, 1, 0});
    auto* sr = obj->Add<SpriteRenderer>();
    sr->size = {4, 4};
    auto* card = obj->Add<ScratchCard>();
    // 64 texels across 4 world units make 16 texels per unit.
    card->maskWidth = card->maskHeight = 64;
    card->brushRadius = 0.5f;
    std::vector<float> reports;
    card->progressChanged.Add([&](float p) { reports.push_back(p); });

    EXPECT_FLOAT_EQ(card->Progress(), 1.0f);
    // world (2, 1) is the card's centre, texel (32, 32); 0.5 world units are 8 texels
    int changed = card->RubAt({2, 1});
    int expected = BruteCount(64, 64, 32, 32, 8);
    EXPECT_EQ(changed, expected);
    ASSERT_EQ(reports.size(), 1u);
    // The report carries the share still covered, not the share rubbed away.
    EXPECT_FLOAT_EQ(reports.back(), float(64 * 64 - expected) / float(64 * 64));

    card->Clear();
    EXPECT_FLOAT_EQ(reports.back(), 0.0f);
    card->Clear(); // nothing changed: no report
    // One report came from the rub and one from the first Clear.
    EXPECT_EQ(reports.size(), 2u);
    card->Fill();
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);

    // a paint card starts bare and runs up
    auto* paint = e.world.Create("Paint")->Add<ScratchCard>();
    paint->mode = ScratchMode::Paint;
    EXPECT_FLOAT_EQ(paint->Progress(), 0.0f);
    paint->RubLine({-0.5f, 0}, {0.5f, 0});
    EXPECT_GT(paint->Progress(), 0.0f);
}

TEST(ComponentDataScratch, ManagerRubsOnlyWithBothSwitchesOn) {
    Engine e;
    GameObject* surface = e.world.Create("Coat");
    auto* manager = surface->Add<ScratchSurface>();
    GameObject* cardObj = e.world.Create("Card", surface);
    cardObj->Add<SpriteRenderer>()->size = {2, 2};
    auto* card = cardObj->Add<ScratchCard>();
    card->maskWidth = card->maskHeight = 32;
    // The manager was added before the card's object existed, and still finds the card on its
    // child.
    ASSERT_EQ(manager->Card(), card);

    // The sprite lands on the card's renderer, one level below the object that holds the manager.
    manager->SetSurfaceSprite(SpriteRef{"kitchen/cream_pink"});
    EXPECT_EQ(cardObj->Get<SpriteRenderer>()->sprite.name, "kitchen/cream_pink");

    struct Case {
        bool managerOn, cardOn, rubs;
    };
    for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        // Refilling first keeps one case's rubbing out of the next.
        card->Fill();
        manager->inputEnabled = c.managerOn;
        card->inputEnabled = c.cardOn;
        // Press, drag and release make one whole stroke across the card; the release keeps the
        // next case from continuing it.
        manager->FeedPointer(true, {-0.5f, 0});
        manager->FeedPointer(true, {0.5f, 0});
        manager->FeedPointer(false, {0.5f, 0});
        EXPECT_EQ(card->Progress() < 1.0f, c.rubs) << c.managerOn << c.cardOn;
    }
}

TEST(ComponentDataParticles, BurstThenRateThenLifetime) {
    Engine e;
    auto* fx = e.world.Create("Fx")->Add<ParticleEffect>();
    fx->burstCount = 12;
    fx->rate = 10;
    fx->duration = 1.0f;
    // Equal limits take the chance out of the lifetime, so the counts below are fixed.
    fx->lifetimeMin = fx->lifetimeMax = 0.5f;
    fx->startColor = {1, 0, 0, 1};
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    EXPECT_EQ(fx->Particles().size(), 12u);
    EXPECT_EQ(fx->Particles()[0].startColor, (Color{1, 0, 0, 1}));
    fx->Simulate(0.25f); // 2.5 owed by the rate: 2 born
    // The 12 of the burst plus 2 births; the half particle still owed carries over.
    EXPECT_EQ(fx->Particles().size(), 14u);
    fx->Simulate(0.3f); // the burst dies at 0.5 s
    // At 0.55 s the rate has owed 5.5 in all, so 5 are born, and none of them has reached 0.5 s
    // yet.
    EXPECT_EQ(fx->Particles().size(), 5u);
    fx->Simulate(1.0f); // emission ends at 1 s; the rest die by 1.5 s
    EXPECT_FALSE(fx->IsEmitting());
    fx->Simulate(0.6f);
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_FALSE(fx->IsPlaying());

    // A finished effect can be played again and starts with a new burst.
    fx->Play();
    const Particle& p = fx->Particles()[0];
    EXPECT_FLOAT_EQ(fx->ColorOf(p).a, 1.0f);
    fx->Stop();
    EXPECT_TRUE(fx->IsPlaying()); // the burst lives out
    fx->Simulate(0.25f);
    // The particle is looked up again because Simulate may change the list. It is halfway through
    // its 0.5 s life, so its alpha has dropped from 1 to 0.5.
    EXPECT_NEAR(fx->ColorOf(fx->Particles()[0]).a, 0.5f, 1e-5f);
    EXPECT_EQ(fx->Particles().size(), 12u); // stopped: no rate births
    // With true the living particles go at once instead of living out.
    fx->Stop(true);
    EXPECT_FALSE(fx->IsPlaying());
}

TEST(ComponentDataSprite, BoundsFollowScaleRotationAndPivot) {
    Engine e;
    GameObject* obj = e.world.Create("S");
    obj->SetPosition({1, 2, 0});
    obj->SetLocalScale({2, 3, 1});
    auto* sr = obj->Add<SpriteRenderer>();
    sr->size = {1, 1};
    Bounds b = sr->WorldBounds();
    EXPECT_NEAR(b.center.x, 1, 1e-5f);
    EXPECT_NEAR(b.center.y, 2, 1e-5f);
    // Extents are half sizes: 1 x 1 scaled by 2 and 3 gives 1 and 1.5.
    EXPECT_NEAR(b.extents.x, 1, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);
    // A quarter turn swaps the two extents, since the box stays aligned to the world axes.
    obj->SetLocalEuler({0, 0, 90});
    b = sr->WorldBounds();
    EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1, 1e-5f);
    obj->SetLocalEuler({});
    // Pivot (0, 0) puts the lower left corner at the object's position, so x starts at 1 and y
    // ends at 2 + 3 = 5.
    sr->pivot = {0, 0};
    b = sr->WorldBounds();
    EXPECT_NEAR(b.Min().x, 1, 1e-5f);
    EXPECT_NEAR(b.Max().y, 5, 1e-5f);
}

TEST(ComponentDataSound, SourcesPlayStopAndFollowTheListenerPause) {
    Engine e;
    auto tone = [](double seconds) {
        PcmData pcm;
        // The samples are all silence; only the clip's length matters here.
        pcm.samples.assign(size_t(seconds * pcm.sampleRate), 0);
        return pcm;
    };
    e.audio.AddClip("test/loop", tone(0.1));
    e.audio.AddClip("test/pop", tone(0.3));

    auto* music = e.world.Create("Music")->Add<SoundSource>();
    music->clip = SoundRef{"test/loop"};
    music->loop = true;
    music->ignoreListenerPause = true;
    music->Play();
    e.RunFor(0.5);
    // Five times the clip's 0.1 s have passed, so only looping keeps it playing.
    EXPECT_TRUE(music->IsPlaying());

    auto* pop = e.world.Create("Pop")->Add<SoundSource>();
    pop->clip = SoundRef{"test/pop"};
    pop->Play();
    EXPECT_TRUE(pop->IsPlaying());
    // Longer than the 0.3 s clip, so the source ends by itself.
    e.RunFor(0.5);
    EXPECT_FALSE(pop->IsPlaying());

    // held by the pause: still playing a second later, and it finishes after the pause lifts
    pop->Play();
    e.audio.listenerPaused = true;
    e.RunFor(1.0);
    EXPECT_TRUE(pop->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    e.audio.listenerPaused = false;
    e.RunFor(0.5);
    EXPECT_FALSE(pop->IsPlaying());

    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    auto* missing = e.world.Create("Missing")->Add<SoundSource>();
    missing->clip = SoundRef{"test/none"};
    // No clip has this name, so Play leaves the source idle.
    missing->Play();
    EXPECT_FALSE(missing->IsPlaying());
}

TEST(ComponentDataOverlay, ColourSetAndRead) {
    Engine e;
    auto* fx = e.world.Create("O")->Add<OverlayColor>();
    fx->SetOverlayColor({0.2f, 0.4f, 0.6f, 1});
    // The colour must come back exactly, with no rounding on the way.
    EXPECT_EQ(fx->GetOverlayColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
}
