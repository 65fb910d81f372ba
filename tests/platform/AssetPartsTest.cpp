// Files that arrive after the start (the browser's parts): a scene waits for its files, a sound for its file, and
// a page of art keeps its place until its pixels come.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Atlas.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The parts as a page keeps them: how each scene's files stand, set by the test.
struct FakeParts {
    std::map<std::string, AssetState> scenes;
    std::map<std::string, AssetState> files;
    int arrived = 1;
    int failures = 0;
    AssetParts Give() {
        AssetParts parts;
        parts.scene = [this](const std::string& name) {
            auto it = scenes.find(name);
            return it == scenes.end() ? AssetState::Ready : it->second;
        };
        parts.file = [this](const std::string& path) {
            auto it = files.find(path);
            return it == files.end() ? AssetState::Ready : it->second;
        };
        parts.arrived = [this] { return arrived; };
        parts.failed = [this] { ++failures; };
        return parts;
    }
};

Platform WithParts(FakeParts& fake) {
    Platform platform;
    platform.parts = fake.Give();
    return platform;
}

TEST(AssetParts, AScenesLoadWaitsForItsFilesAndAFailureIsSaidOnce) {
    struct Case {
        AssetState whileAsked;
        int failuresSaid;
    };
    for (Case c : {Case{AssetState::Coming, 0}, Case{AssetState::Failed, 1}}) {
        FakeParts fake;
        Engine e({}, WithParts(fake));
        e.scenes.SetBuildList({"First", "Later"});
        e.scenes.RegisterBuilder("First", [](Engine& en) { en.world.Create("one"); });
        e.scenes.RegisterBuilder("Later", [](Engine& en) { en.world.Create("two"); });
        e.Boot();
        fake.scenes["Later"] = c.whileAsked;
        e.scenes.Load("Later");
        for (int i = 0; i < 30; ++i)
            e.Frame(kStep);
        // the asking screen plays on, its objects whole
        EXPECT_EQ(e.scenes.Active().name, "First");
        EXPECT_NE(e.world.FindPath("one"), nullptr);
        EXPECT_EQ(fake.failures, c.failuresSaid);
        // the files come (after Try again, for the failed one): the load asked for goes ahead
        fake.scenes["Later"] = AssetState::Ready;
        e.Frame(kStep);
        EXPECT_EQ(e.scenes.Active().name, "Later");
        EXPECT_NE(e.world.FindPath("two"), nullptr);
        EXPECT_EQ(fake.failures, c.failuresSaid);
    }
}

TEST(AssetParts, ASoundWhoseFileIsComingIsLookedForAgainOnceItIsIn) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "parts_assets";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sounds");
    const char* before = std::getenv("FROSTING_ASSETS");
    const std::string kept = before ? before : "";
    setenv("FROSTING_ASSETS", dir.c_str(), 1);
    {
        FakeParts fake;
        const std::string file = (dir / "sounds" / "late.wav").string();
        fake.files[file] = AssetState::Coming;
        Engine e({}, WithParts(fake));
        e.scenes.SetBuildList({"A"});
        e.scenes.RegisterBuilder("A", [](Engine&) {});
        e.Boot();
        LogCapture log;
        EXPECT_EQ(e.audio.Play("late", false, 1.0f), 0u);
        EXPECT_FALSE(log.Contains("No sound named late")); // not missing: on its way
        // its part arrives: the file is written, and the game looks at its folders again
        PcmData pcm;
        pcm.samples.assign(size_t(pcm.sampleRate / 4), 1000);
        ASSERT_TRUE(WriteWav(file, pcm));
        fake.files.erase(file);
        ++fake.arrived;
        e.Frame(kStep);
        e.workers->RunAll();
        EXPECT_NE(e.audio.Play("late", false, 1.0f), 0u);
        EXPECT_GT(e.audio.ClipLength("late"), 0.2);
    }
    if (before)
        setenv("FROSTING_ASSETS", kept.c_str(), 1);
    else
        unsetenv("FROSTING_ASSETS");
}

TEST(AssetParts, TheManifestPlacesAPageWhoseFileHasNotArrived) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "parts_atlas";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "atlas.json") << R"({"pages":["atlas0.png","atlas1.png"],"sizes":[[64,32],[128,256]],
        "sprites":{"a/one":{"page":1,"x":100,"y":200,"w":20,"h":40,"px":0.5,"py":0.5}}})";
    // neither page file is there: their sizes come from the manifest, and the later page waits to be decoded
    AtlasFiles files = Atlas::ReadFiles(dir.string(), 1);
    ASSERT_EQ(files.sizes.size(), 2u);
    EXPECT_EQ(files.sizes[1].width, 128);
    EXPECT_EQ(files.sizes[1].height, 256);
    EXPECT_EQ(files.sizes[0].width, 64);
    EXPECT_TRUE(files.deferred[1]);
    EXPECT_FALSE(files.deferred[0]);
}

} // namespace
