#include <gtest/gtest.h>

#include <vector>

#include "dollcake/Accessories.h"
#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// A picture that is see-through but for a small square in its top-right corner: every random point lands on the
// square, mapped through the pivot and size; a picture with nothing to see still answers, at once.
TEST(RandomVisiblePoint, TheRandomPointLandsOnTheVisiblePartInBoundedTime) {
    Engine e;
    const int w = 32, h = 32;
    std::vector<uint8_t> corner(size_t(w * h), 0), clear(size_t(w * h), 0);
    for (int y = 0; y < 4; ++y) // rows from the top, as drawn
        for (int x = 28; x < 32; ++x)
            corner[size_t(y * w + x)] = 255;
    e.shapes.Define("test/corner", w, h, corner);
    e.shapes.Define("test/clear", w, h, clear);
    GameObject* o = e.world.Create("Spot");
    o->SetPosition({10, 20, 3});
    auto* sr = o->Add<SpriteRenderer>();
    sr->size = {4, 2};
    sr->pivot = {0.25f, 0.5f};
    auto* spawner = o->Add<InstantiateOn>();
    sr->sprite.name = "test/corner";
    for (int i = 0; i < 50; ++i) {
        Vec3 p = spawner->GetRandomPositionWithinVisibleArea(*sr);
        // the square covers u in [28/32, 1], v in [28/32, 1]: x in 10 + (0.875 - 0.25) * 4 .. 10 + 0.75 * 4
        EXPECT_GE(p.x, 10 + 0.625f * 4 - 1e-3f);
        EXPECT_LE(p.x, 10 + 0.75f * 4 + 1e-3f);
        EXPECT_GE(p.y, 20 + 0.375f * 2 - 1e-3f);
        EXPECT_LE(p.y, 20 + 0.5f * 2 + 1e-3f);
        EXPECT_EQ(p.z, 3);
    }
    sr->sprite.name = "test/clear";
    Vec3 middle = spawner->GetRandomPositionWithinVisibleArea(*sr);
    EXPECT_NEAR(middle.x, 10 + 0.25f * 4, 1e-4f);
    EXPECT_NEAR(middle.y, 20, 1e-4f);
}

} // namespace
