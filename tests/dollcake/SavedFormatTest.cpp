#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "dollcake/CakeSaving.h"
#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/SceneLoader.h"
#include "kitchen/Scene6GameManager.h"

using namespace engine;

namespace {
// The word an art file's comment gives its cream or decoration ("strawberry", "sprinkles").
std::string Named(const std::string& sprite, const std::regex& pattern) {
    std::ifstream f(std::string(FROSTING_SOURCE_DIR) + "/assets/art/" + sprite + ".svg");
    std::stringstream text;
    text << f.rdbuf();
    std::smatch m;
    std::string s = text.str();
    return std::regex_search(s, m, pattern) ? m[1].str() : "?";
}
} // namespace

// Old cakes are read back by the places of the kitchen's buttons: every picture list of the cake choice holds at
// least as many pictures as the kitchen panel, in the same order of creams and decorations.
TEST(SavedCakeFormat, TheCakeChoicePicturesFollowTheKitchenPanelsInOrder) {
    Engine e;
    ASSERT_TRUE(SceneLoader::LoadFile(e.world, ScenesDir() + "/DollCakeGamePlay.json"));
    GameObject* kitchen = SceneLoader::Instantiate(e.world, "LayerCake");
    ASSERT_NE(kitchen, nullptr);
    auto* stage = kitchen->GetInChildren<Scene6GameManager>(true);
    ASSERT_NE(stage, nullptr);
    const std::regex creamOurs(", ([a-z]+) cream");
    const std::regex creamTheirs("cream coat, ([a-z]+)");
    const std::regex decoOurs("decoration, ([a-z]+)");
    const std::regex decoTheirs("decoration [0-9]+, ([a-z]+)");
    for (int level = 0; level < 8; ++level) {
        // each level is a prefab the scene places when that level is played
        GameObject* placed =
            SceneLoader::Instantiate(e.world, "DollLevel" + std::to_string(level), e.world.FindPath("AllCakes"));
        ASSERT_NE(placed, nullptr);
        GameObject* button = placed->Find("Templates/CakeButton");
        ASSERT_NE(button, nullptr);
        for (int t = 0; t < 3; ++t)
            for (int slot = 0; slot < 3; ++slot) {
                const auto& ours = button->Child(t)->Child(slot)->Get<CakeSaving>()->Layers;
                const auto& theirs = slot == 0 ? stage->CakeLayer1 : slot == 1 ? stage->CakeLayer2 : stage->decorLayer;
                ASSERT_GE(ours.size(), theirs.size()) << "level " << level << " slot " << slot;
                for (size_t k = 0; k < theirs.size(); ++k)
                    EXPECT_EQ(Named(ours[k].name, slot < 2 ? creamOurs : decoOurs),
                              Named(theirs[k].name, slot < 2 ? creamTheirs : decoTheirs))
                        << "level " << level << " slot " << slot << " picture " << k;
            }
    }
}
