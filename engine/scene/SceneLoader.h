#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class SceneManager;
class World;

/// One problem in a scene or prefab file.
struct SceneProblem {
    std::string file; ///< e.g. "scenes/Demo.json"
    std::string path; ///< JSON pointer inside it, e.g. "/objects/0/components/1/speed" (empty: the whole file)
    std::string message;
    /// "file: path: message".
    std::string Text() const;
};

/// Builds scene objects from scene files (format: docs/SCENES.md).
///
/// Bad data never stops a load: the bad object, component or value is skipped (the field keeps its default)
/// and the problem is reported, into `problems` when given, otherwise to the log as an error.
class SceneLoader {
public:
    /// Builds a scene file's objects as roots of the world's current scene, references resolved before the
    /// build ends. Returns false only when the file cannot be read.
    static bool LoadFile(World& world, const std::string& file, std::vector<SceneProblem>* problems = nullptr);
    /// The same from text; `file` names it in messages.
    static void LoadText(World& world, std::string_view text, const std::string& file,
                         std::vector<SceneProblem>* problems = nullptr);
    /// Places the prefab scenes/prefabs/<name>.json under parent (null: a root). Null when it cannot be built.
    static GameObject* Instantiate(World& world, const std::string& name, GameObject* parent = nullptr,
                                   std::vector<SceneProblem>* problems = nullptr);
    /// Builds a prefab alone, for the scene checker: its paths into a scene that places it cannot be resolved
    /// there and are not reported.
    static GameObject* BuildPrefabAlone(World& world, const std::string& name, std::vector<SceneProblem>& problems);
    /// The same from a parsed document.
    static void Build(World& world, const nlohmann::json& doc, const std::string& file,
                      std::vector<SceneProblem>* problems = nullptr);
};

/// The build list from scenes/build.json ({"scenes": ["First", ...]}); problems as for the loader.
std::vector<std::string> ReadBuildList(std::vector<SceneProblem>* problems = nullptr);

/// Sets the build list from scenes/build.json and lets the scene manager build scenes/<name>.json.
void InstallSceneData(SceneManager& scenes);

/// A scene file's name as problems give it: "scenes/<relative>" under the scenes folder, the path otherwise.
std::string SceneDisplayName(const std::string& path);

} // namespace engine
