/*
 * Checks that the scene checker accepts the kitchen as shipped and names the object and the rule
 * once a part of it is broken. SetUp parses the shipped scene into memory and prepares a temporary
 * scenes folder, a test may then edit the JSON, and Check writes it into that folder and runs the
 * checker there. FROSTING_SCENES points the engine at the folder for the length of one test and is
 * put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// Every object of a scene document, depth first, with a callback that may change it.
void ForEachObject(json& objects, const std::function<void(json&)>& fn) {
    // Objects are visited by reference, so edits land in the document; the parent comes first, so
    // children changed by the callback are walked as changed.
    for (auto& o : objects) {
        fn(o);
        if (o.contains("children"))
            ForEachObject(o["children"], fn);
    }
}

// breakIt is called for every object in the tree, so it has to pick its target by name.
struct BrokenKitchen {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* expected; ///< part of the one problem reported
};

// Serves TEST_F as well as TEST_P, so SetUp, TearDown and Check must not call GetParam, which has
// no value in a plain test.
class KitchenSceneRules : public ::testing::TestWithParam<BrokenKitchen> {
protected:
    void SetUp() override {
        // one folder per test process: the suite runs its cases side by side
        dir_ = fs::path(::testing::TempDir()) / ("frosting_kitchen_rules_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The scene and the prefabs are read before FROSTING_SCENES changes below; afterwards
        // ScenesDir would lead to the temporary folder.
        std::ifstream in(engine::ScenesDir() + "/CakeGamePlay.json");
        scene_ = json::parse(in);
        // Only the kitchen is listed, so no other scene has to be copied.
        std::ofstream(dir_ / "build.json") << R"({"scenes": ["CakeGamePlay"]})";
        fs::copy(fs::path(engine::ScenesDir()) / "prefabs", dir_ / "prefabs", fs::copy_options::recursive);
        const char* old = std::getenv("FROSTING_SCENES");
        old_ = old ? old : "";
        setenv("FROSTING_SCENES", dir_.c_str(), 1);
    }
    void TearDown() override {
        // An unset variable and an empty one are both remembered as an empty string, and both end
        // up unset.
        if (old_.empty())
            unsetenv("FROSTING_SCENES");
        else
            setenv("FROSTING_SCENES", old_.c_str(), 1);
        fs::remove_all(dir_);
    }
    std::string Check() {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the checker opens it.
        std::ofstream(dir_ / "CakeGamePlay.json") << scene_.dump(1);
        std::string out;
        problems_ = engine::CheckScenes(out);
        return out;
    }
    fs::path dir_;
    json scene_;
    std::string old_;
    int problems_ = 0;
};

TEST_F(KitchenSceneRules, TheShippedKitchenPasses) {
    EXPECT_EQ(Check(), "");
}

TEST_P(KitchenSceneRules, ABrokenKitchenIsReportedByObjectAndRule) {
    ForEachObject(scene_["objects"], GetParam().breakIt);
    std::string report = Check();
    // One edit may set off several problems, so the count is only a lower bound and the report is
    // searched for the expected part.
    EXPECT_GE(problems_, 1) << GetParam().what;
    EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Kitchen, KitchenSceneRules,
    ::testing::Values(BrokenKitchen{"the cream manager renamed",
                                    [](json& o) {
                                        if (o["name"] == "Scene4Manager")
                                            o["name"] = "CreamManager";
                                        for (auto& c : o.value("components", json::array()))
                                            (void)c;
                                        // The reference follows the rename, so the path still
                                        // leads to an object and the rule about its name is what
                                        // fails.
                                        if (o["name"] == "GameController")
                                            o["components"][0]["scene2GameManager1"] = "Scene4/CreamManager";
                                    },
                                    "object 'GameController', CakeMakingScript: scene2GameManager1 (stage 4) must be a "
                                    "Scene2GameManager on the object named Scene4Manager"},
                      BrokenKitchen{
                          "an empty item list",
                          [](json& o) {
                              if (o["name"] == "Scene2Manager")
                                  o["components"][0]["itemClass"] = json::array();
                          },
                          "object 'Scene2/Scene2Manager', Scene2GameManager: itemClass needs at least two items"},
                      BrokenKitchen{"every colour locked",
                                    [](json& o) {
                                        // Matches on the name alone, so each Lock in the tree is
                                        // switched on and no colour stays open.
                                        if (o["name"] == "Lock")
                                            o["active"] = true;
                                    },
                                    "object 'Scene4/Scene4Manager', Scene2GameManager: no colour is free"},
                      BrokenKitchen{"an egg that can be taken before its tray is in",
                                    [](json& o) {
                                        // The index relies on the order of Egg1's components in
                                        // the scene file.
                                        if (o["name"] == "Egg1")
                                            o["components"][1]["enabled"] = true;
                                    },
                                    "must start off"}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
