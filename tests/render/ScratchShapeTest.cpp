#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/core/Paths.h"

#include "engine/Engine.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {
// A 20 x 20 picture opaque only in its lower-left triangle (x + y < 20 with row 0 at the bottom), like a
// pointed skirt: a square card around it is half see-through.
std::vector<uint8_t> LowerLeftTriangle() {
    std::vector<uint8_t> alpha(20 * 20);
    for (int row = 0; row < 20; ++row) // rows as drawn, from the top
        for (int x = 0; x < 20; ++x)
            alpha[size_t(row) * 20 + size_t(x)] = x + (19 - row) < 20 ? 255 : 0;
    return alpha;
}

struct CardFixture {
    Engine e;
    ScratchCard* card = nullptr;
    explicit CardFixture(ScratchMode mode, bool opaqueOnly = true) {
        e.shapes.Define("test/skirt", 20, 20, LowerLeftTriangle());
        GameObject* o = e.world.Create("Card");
        auto* sr = o->Add<SpriteRenderer>();
        sr->sprite.name = "test/skirt";
        sr->size = {2, 2}; // the card spans -1..1 on both axes
        card = o->Add<ScratchCard>();
        card->mode = mode;
        card->opaqueOnly = opaqueOnly;
        card->maskWidth = card->maskHeight = 40;
        card->brushRadius = 0.12f;
    }
    // Strokes along the rows of the visible triangle only: every dab centre lies where the picture is opaque.
    void RubVisiblePart() {
        for (float y = -0.95f; y < 0.95f; y += 0.1f) {
            float right = -y - 0.1f; // the triangle's edge is x + y = 0
            if (right > -0.95f)
                card->RubLine({-0.95f, y}, {right, y});
        }
    }
};
} // namespace

TEST(ScratchShape, RubbingOnlyTheVisiblePartFinishesAPointedCard) {
    CardFixture shaped(ScratchMode::Erase);
    EXPECT_FLOAT_EQ(shaped.card->Progress(), 1.0f);
    EXPECT_NEAR(shaped.card->Mask().CountedCount(), 40 * 40 / 2, 40) << "half the card is see-through";
    std::vector<float> seen;
    shaped.card->progressChanged.Add([&](float p) { seen.push_back(p); });
    shaped.RubVisiblePart();
    EXPECT_LT(shaped.card->Progress(), 0.10f) << "done by rubbing where the child can see it";
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), shaped.card->Progress());

    // the same strokes on a card that counts its see-through corner never get there
    CardFixture square(ScratchMode::Erase, /*opaqueOnly=*/false);
    square.RubVisiblePart();
    EXPECT_GT(square.card->Progress(), 0.40f);
}

TEST(ScratchShape, RevealAndPaintRunTheWayTheirCompletionExpects) {
    struct Case {
        ScratchMode mode;
        float fresh, afterRub;
    };
    for (Case c : {Case{ScratchMode::Erase, 1, 0}, Case{ScratchMode::Reveal, 1, 0}, Case{ScratchMode::Paint, 0, 1}}) {
        CardFixture f(c.mode);
        EXPECT_FLOAT_EQ(f.card->Progress(), c.fresh) << int(c.mode);
        f.RubVisiblePart();
        EXPECT_NEAR(f.card->Progress(), c.afterRub, 0.1f) << int(c.mode);
        EXPECT_EQ(RunsDown(c.mode), c.afterRub < c.fresh);
    }
}

TEST(ScratchShape, ANewPictureRecountsAndAnUnknownOneCountsEveryTexel) {
    CardFixture f(ScratchMode::Erase);
    f.RubVisiblePart();
    float shaped = f.card->Progress();
    auto* sr = f.card->gameObject().Get<SpriteRenderer>();
    sr->sprite.name = "test/no-such-picture";
    EXPECT_EQ(f.card->Mask().CountedCount(), 40 * 40);
    EXPECT_GT(f.card->Progress(), shaped + 0.3f) << "the see-through corner counts again";
    sr->sprite.name = "test/skirt";
    sr->flipX = true; // now the visible triangle is the lower right one, which was not rubbed
    EXPECT_GT(f.card->Progress(), 0.4f) << "only where the two triangles overlap was rubbed";
    f.card->Clear();
    EXPECT_FLOAT_EQ(f.card->Progress(), 0.0f);
    f.card->Fill();
    EXPECT_FLOAT_EQ(f.card->Progress(), 1.0f);
}

TEST(ScratchShape, ShapesOfTheShippedArtAreRead) {
    SpriteShapes shapes;
    std::vector<uint8_t> out;
    ASSERT_TRUE(shapes.Sample("fx/soft_circle", 32, 32, false, false, out));
    EXPECT_EQ(out[16 * 32 + 16], 1) << "the middle of a round picture is opaque";
    EXPECT_EQ(out[0], 0) << "its corner is not";
    EXPECT_FALSE(shapes.Sample("fx/none", 8, 8, false, false, out));
}

// Shapes decoded ahead in the background are the ones decoded on first use, whichever of the two gets to a page
// first: one page is asked for before the decoding starts, one while it runs, the rest after it is done.
TEST(ScratchShape, ShapesDecodedAheadMatchTheOnesDecodedOnUse) {
    std::ifstream in(AssetsDir() + "/atlas.json");
    ASSERT_TRUE(in) << "built art needed";
    nlohmann::json manifest = nlohmann::json::parse(in);
    std::map<int, std::string> onePerPage;
    for (auto& [name, v] : manifest["sprites"].items())
        onePerPage.try_emplace(v["page"].get<int>(), name);
    ASSERT_GT(onePerPage.size(), 2u);

    auto pool = MakePlatformWorkers();
    ASSERT_TRUE(pool->Threaded());
    SpriteShapes ahead, onUse;
    ahead.workers = pool.get();
    ahead.aheadPause = std::chrono::milliseconds(0);
    std::vector<uint8_t> a, b;
    int asked = 0;
    for (auto& [page, name] : onePerPage) {
        SCOPED_TRACE(name);
        if (asked == 1)
            ahead.DecodeAhead();
        ASSERT_TRUE(onUse.Sample(name, 24, 24, false, true, b));
        ASSERT_TRUE(ahead.Sample(name, 24, 24, false, true, a));
        EXPECT_EQ(a, b);
        if (++asked == 2)
            pool->RunAll(); // the rest decoded ahead
    }
    SpriteShapes closedAtOnce; // closing before the pause ends decodes nothing and does not wait it out
    closedAtOnce.workers = pool.get();
    closedAtOnce.DecodeAhead();
}
