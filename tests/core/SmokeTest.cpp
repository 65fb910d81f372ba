/*
 * Boots an engine with one registered scene, runs it for 1.0 and expects 60 frames.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(EngineSmoke, BootsAndRuns) {
    engine::Engine e;
    e.scenes.SetBuildList({"A"});
    e.scenes.RegisterBuilder("A", [](engine::Engine& en) { en.world.Create("Root"); });
    e.Boot();
    e.RunFor(1.0);
    EXPECT_EQ(e.time.frameCount, 60u);
    EXPECT_NE(e.world.FindActive("Root"), nullptr);
}
