// The scene checker (`frosting --check-scenes`, and the test suite): every scene and prefab file built as the game
// would build it, each in a world of its own that never wakes, and each component's own rules run over it.
#include "engine/scene/SceneChecker.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/SmallFile.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneDocs.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// The registered per-type tests, over every component of a built file.
void RunComponentChecks(const World& world, const std::string& file, std::vector<SceneProblem>& problems) {
    std::vector<const GameObject*> todo;
    for (GameObject* root : world.RootObjects())
        todo.push_back(root);
    while (!todo.empty()) {
        const GameObject* obj = todo.back();
        todo.pop_back();
        for (int i = obj->ChildCount() - 1; i >= 0; --i)
            todo.push_back(obj->Child(i));
        for (const auto& c : obj->Components()) {
            const ComponentType* type = ComponentRegistry::Instance().Find(c->TypeName());
            if (!type || !type->check)
                continue;
            std::string problem = type->check(*c);
            if (!problem.empty())
                problems.push_back({file, "", "object '" + obj->Path() + "', " + c->TypeName() + ": " + problem});
        }
    }
}
} // namespace

int CheckScenes(std::string& report) {
    std::vector<SceneProblem> problems;
    std::vector<std::string> buildList = ReadBuildList(&problems);
    fs::path root(ScenesDir());
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    if (ec)
        problems.push_back({SceneDisplayName(root.string()), "", "cannot list the folder: " + ec.message()});
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < buildList.size(); ++i) {
        std::error_code e;
        if (!fs::is_regular_file(root / (buildList[i] + ".json"), e))
            problems.push_back({"scenes/build.json", "/scenes/" + std::to_string(i),
                                "no scene file scenes/" + buildList[i] + ".json"});
    }

    // Each file is built in a world of its own that never wakes its components; handles resolve there while it
    // is built (an engine is made for the check when none runs: the command line's check has none)
    std::optional<Engine> checkEngine;
    if (!Engine::TryGet())
        checkEngine.emplace();
    Engine& running = Engine::Get();
    for (const auto& file : files) {
        fs::path rel = fs::relative(file, root, ec);
        if (rel == "build.json")
            continue;
        World scratch;
        Engine::WorldLoan loan(running, scratch);
        scratch.BeginBuild(); // never ended: nothing wakes
        std::string shown = SceneDisplayName(file.string());
        std::string text, error;
        std::shared_ptr<const nlohmann::json> doc;
        if (!ReadDataFile(file.string(), text))
            problems.push_back({shown, "", "cannot read the file"});
        else if (!(doc = ParseSceneJson(text, error)))
            problems.push_back({shown, "", error});
        else if (*rel.begin() == "prefabs") {
            fs::path name = rel.lexically_relative("prefabs");
            name.replace_extension();
            SceneLoader::BuildPrefabAlone(scratch, name.generic_string(), problems);
        } else {
            SceneLoader::Build(scratch, *doc, shown, &problems);
        }
        RunComponentChecks(scratch, shown, problems);
        scratch.Clear();
    }

    // A broken prefab shows up in every scene that places it: report it once.
    std::vector<std::string> lines;
    std::set<std::string> shownLines;
    for (auto& p : problems)
        if (shownLines.insert(p.Text()).second)
            lines.push_back(p.Text());
    for (auto& l : lines)
        report += l + '\n';
    return int(lines.size());
}

} // namespace engine
