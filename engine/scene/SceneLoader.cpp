/*
 * Builds world objects from scene and prefab JSON. A load gets its parsed document, from the
 * engine's cache when it goes by file and there is an engine, and hands it to a Builder, which
 * creates objects depth first and reads their components through the ComponentRegistry. References
 * between objects are only noted on the way, since a target may come later, and ResolvePending
 * sets them once the tree is complete; both steps run between the world's BeginBuild and EndBuild.
 * Bad data becomes a SceneProblem with file and JSON path, listed for the caller or logged, and
 * building goes on with the rest.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SmallFile.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneDocs.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;

namespace engine {

std::string SceneProblem::Text() const {
    return file + ": " + (path.empty() ? "" : path + ": ") + message;
}

namespace {

// Prefabs placed inside prefabs deeper than this are taken for a loop we failed to see.
constexpr int kMaxPrefabDepth = 16;
// Deeper trees are bad data, and the builder recurses once per level.
constexpr int kMaxDepth = 200;

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::string text;
    if (!ReadDataFile(path, text))
        return std::nullopt;
    return text;
}

// "scenes/<relative>" for files under the scenes folder, the path as given otherwise.
std::string DisplayName(const std::string& path) {
    std::error_code ec;
    fs::path rel = fs::relative(fs::path(path), fs::path(ScenesDir()), ec);
    // A first part ".." means the file lies outside the scenes folder. The file prefabs/Door.json
    // inside it is shown as "scenes/prefabs/Door.json", with forward slashes on Windows too.
    if (ec || rel.empty() || *rel.begin() == "..")
        return path;
    return "scenes/" + rel.generic_string();
}

// Line and column of a byte offset, for parse errors a person can find.
std::string Where(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Parses a document; a syntax error becomes one problem naming the place.
std::optional<Json> Parse(std::string_view text, std::string& error) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, column 5: "; keep the reason
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        // The library counts the byte from 1 and Where takes an offset from 0. The test keeps a
        // byte of 0 from wrapping round to a huge size_t.
        error = "not valid JSON at " + Where(text, e.byte ? e.byte - 1 : 0) + ": " + what;
    } catch (const Json::exception& e) {
        // Other failures of the parser end here, such as a number too large for a double;
        // uncaught, they would leave the loader as exceptions.
        error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

// Reads and parses a file through the engine's document cache, or directly when there is no engine.
std::shared_ptr<const SceneDocs::Doc> ReadDoc(const std::string& path) {
    if (Engine* e = Engine::TryGet())
        return e->sceneDocs.Get(path);
    // Without an engine the file is read on each call. The result has one of three states:
    // unreadable, readable with a null json and an error, or parsed.
    auto doc = std::make_shared<SceneDocs::Doc>();
    if (auto text = ReadWholeFile(path)) {
        doc->readable = true;
        if (auto parsed = Parse(*text, doc->error))
            doc->json = std::make_shared<const Json>(std::move(*parsed));
    }
    return doc;
}

// Which asset names exist in the art and sound source folders; looked up once per name, in the engine's cache
// when there is an engine (every load shares it), else in one of its own.
class AssetIndex {
public:
    // names_ points either at the engine's shared table or at own_ in this same object, so an
    // AssetIndex must not be copied: the copy could point into the first one.
    AssetIndex() {
        if (Engine* e = Engine::TryGet()) {
            docs_ = &e->sceneDocs;
            names_ = &e->sceneDocs.assetNames;
        }
    }
    // Asked of the disk once and remembered. The art folder alone decides for sprites and sounds;
    // where it is absent the checks are skipped rather than every name reported. An error from the
    // file system counts as absent.
    bool Enabled() {
        if (!names_->enabled) {
            std::error_code ec;
            names_->enabled = fs::is_directory(fs::path(AssetSourcesDir()) / "art", ec);
        }
        return *names_->enabled;
    }
    // A name enters the table as false and turns true only when found, so a missing or invalid one
    // is remembered as well. Preload's list answers first; while it is not ready, or without an
    // engine, the disk is asked.
    bool HasSprite(const std::string& name) {
        auto [it, fresh] = names_->sprites.try_emplace(name, false);
        if (fresh && ValidName(name)) {
            if (auto listed = docs_ ? docs_->ListedSprite(name) : std::nullopt) {
                it->second = *listed;
            } else {
                std::error_code ec;
                it->second = fs::is_regular_file(fs::path(AssetSourcesDir()) / "art" / (name + ".svg"), ec);
            }
        }
        return it->second;
    }
    bool HasSound(const std::string& name) {
        auto [it, fresh] = names_->sounds.try_emplace(name, false);
        if (fresh && ValidName(name)) {
            if (auto listed = docs_ ? docs_->ListedSound(name) : std::nullopt) {
                it->second = *listed;
                return it->second;
            }
            // The extension is open, so the folder is searched for a matching stem: "ui/click"
            // looks in sounds/ui for click with any extension. A missing folder sets ec, the loop
            // does not run and the answer stays false.
            fs::path p = fs::path(AssetSourcesDir()) / "sounds" / name;
            std::error_code ec;
            for (fs::directory_iterator d(p.parent_path(), ec), end; !ec && d != end; d.increment(ec))
                if (d->is_regular_file(ec) && d->path().stem() == p.filename() && d->path().has_extension())
                    it->second = true;
        }
        return it->second;
    }

private:
    // A leading slash makes the name an absolute path, and joining it with `/` would throw away
    // the source folder.
    static bool ValidName(const std::string& name) { return !name.empty() && name.front() != '/'; }
    SceneDocs::AssetNames own_;
    SceneDocs::AssetNames* names_ = &own_;
    const SceneDocs* docs_ = nullptr;
};

// Builds objects from scene JSON into a world, collecting problems and the references to resolve at the end.
class Builder final : public FieldReader {
public:
    Builder(World& world, std::vector<SceneProblem>* problems) : world_(world), problems_(problems) {}

    // Set when a prefab is checked on its own: its paths into a scene cannot be resolved there.
    bool prefabAlone = false;

    void BuildScene(const Json& doc, const std::string& file) {
        Frame frame(*this, file, "");
        if (!doc.is_object()) {
            Error("a scene file holds an object {\"objects\": [...]}");
            return;
        }
        for (auto& [key, value] : doc.items())
            if (key != "objects") {
                Enter(key);
                Error("unknown key '" + key + "'");
                Leave();
            }
        auto it = doc.find("objects");
        if (it == doc.end()) {
            Error("missing \"objects\"");
            return;
        }
        Enter("objects");
        BuildList(*it, nullptr);
        Leave();
    }

    GameObject* BuildPrefabRoot(const std::string& name, GameObject* parent) { return PlacePrefab(name, parent); }
    /// Names the file that problems outside any scene or prefab file are reported under.
    void SetOrigin(const std::string& file) {
        file_ = file;
        path_.clear();
        marks_.clear();
    }

    // Resolves every reference now that the whole tree exists.
    void ResolvePending() {
        // The assign functions must not defer new references, since that would grow pending_ under
        // this loop.
        for (auto& p : pending_) {
            GameObject* owner = p.owner.Get();
            GameObject* target = nullptr;
            bool found = true;
            // An empty path is a cleared reference: nothing is looked up, and assign gets null.
            if (!p.path.empty()) {
                target = Resolve(p.path, owner);
                if (!target && prefabAlone && !IsRelative(p.path))
                    target = ResolveThroughRoot(p.path);
                found = target != nullptr;
            }
            // In a prefab on its own, "HUD/Score" may name an object of the scene it is placed in,
            // so it is passed over in silence. "./Score" starts from the prefab's own object and
            // is reported.
            if (!found && prefabAlone && !IsRelative(p.path))
                continue;
            // Puts back the file and JSON path where the reference was read, so the problem names
            // that place and not the end of the load.
            Frame frame(*this, p.file, p.pointer);
            if (!found) {
                Error("no object at '" + p.path + "'");
                continue;
            }
            if (!p.assign(target))
                Error("object '" + p.path + "' has no " + (p.wanted.empty() ? "such component" : p.wanted));
        }
        pending_.clear();
        pendingTokens_.clear();
    }

    // --- FieldReader ---------------------------------------------------------
    void Error(std::string_view message) override {
        SceneProblem problem{file_, path_, std::string(message)};
        if (problems_)
            problems_->push_back(std::move(problem));
        else
            Log::Error(problem.Text());
    }
    // The JSON pointer of the value being read grows and shrinks in one string, so reading a field allocates
    // nothing; it is copied only into a problem or a deferred reference.
    void Enter(size_t index) override {
        // The length before the step is the way back: "/objects" with index 2 becomes
        // "/objects/2", and Leave cuts it to 8 characters again.
        marks_.push_back(path_.size());
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
        path_ += '/';
        path_.append(digits, end);
    }
    void Enter(std::string_view key) override {
        marks_.push_back(path_.size());
        path_ += '/';
        // Escapes as JSON Pointer asks, "~" as "~0" and "/" as "~1", so the override key
        // "Door/Handle" reads as one step, "Door~1Handle".
        for (char c : key) {
            if (c == '~')
                path_ += "~0";
            else if (c == '/')
                path_ += "~1";
            else
                path_ += c;
        }
    }
    void Leave() override {
        if (marks_.empty()) {
            path_.clear();
            return;
        }
        path_.resize(marks_.back());
        marks_.pop_back();
    }
    void DeferReference(std::string path, ReferenceSink assign, std::string_view wanted) override {
        // Takes down the object, file, path and field of this moment, because they may all have
        // changed by the time the reference is resolved.
        pending_.push_back(
            {std::move(path), Handle<GameObject>(owner_), assign, std::string(wanted), file_, Top(), token_});
        // A reference deferred outside a component field has no token, so a later read cannot
        // replace it.
        if (token_.component)
            pendingTokens_.insert({token_.component, token_.field});
    }
    void CheckSprite(const std::string& name) override {
        if (assets_.Enabled() && !assets_.HasSprite(name))
            Error("no sprite '" + name + "' (assets/art/" + name + ".svg)");
    }
    void CheckSound(const std::string& name) override {
        if (assets_.Enabled() && !assets_.HasSound(name))
            Error("no sound '" + name + "' (assets/sounds/" + name + ".*)");
    }

private:
    // The field being read: a value read again (a prefab override) drops the references of the earlier read.
    struct Token {
        const Component* component = nullptr;
        const FieldInfo* field = nullptr;
        bool operator==(const Token&) const = default;
    };
    struct Pending {
        std::string path;
        // A handle, so an owner destroyed before the end yields null in ResolvePending instead of
        // a dangling pointer.
        Handle<GameObject> owner;
        ReferenceSink assign;
        std::string wanted;
        std::string file;
        std::string pointer;
        Token token;
    };
    // Switches the reported file and JSON path for a while (a prefab's own file), restoring them after.
    struct Frame {
        // Moves the builder's strings out before it copies `file` and `pointer`, so these must not
        // refer to the builder's own file_ or path_. Frames nest by scope, the innermost ending
        // first.
        Frame(Builder& b, const std::string& file, const std::string& pointer)
            : b_(b), file_(std::move(b.file_)), path_(std::move(b.path_)), marks_(std::move(b.marks_)) {
            b.file_ = file;
            b.path_ = pointer;
            b.marks_.clear();
        }
        ~Frame() {
            b_.file_ = std::move(file_);
            b_.path_ = std::move(path_);
            b_.marks_ = std::move(marks_);
        }
        Builder& b_;
        std::string file_;
        std::string path_;
        std::vector<size_t> marks_;
    };

    const std::string& Top() const { return path_; }

    static bool IsRelative(std::string_view p) {
        return p == "." || p.starts_with("./") || p.starts_with("../") || p == "..";
    }

    // "./A/B" and "../A" walk from the owner; anything else starts at the scene roots (this scene's first).
    GameObject* Resolve(std::string_view path, GameObject* owner) const {
        // From "Room/Key" the path "../Door/Handle" goes up to Room, then finds Door and Handle
        // below it. Empty parts and "." are skipped, and a Find that fails makes `cur` null and
        // ends the walk.
        if (IsRelative(path)) {
            GameObject* cur = owner;
            while (cur && !path.empty()) {
                size_t slash = path.find('/');
                std::string_view head = path.substr(0, slash);
                path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
                if (head == "." || head.empty())
                    continue;
                if (head == "..") {
                    // above a root: the rest names an object from the scene roots
                    if (!cur->Parent())
                        return path.empty() ? nullptr : Resolve(path, nullptr);
                    cur = cur->Parent();
                    continue;
                }
                cur = cur->Find(head);
            }
            return cur;
        }
        if (path.starts_with('/'))
            path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // The first pass takes the roots of the current scene, the second those of the others.
        // Roots may share a name: one that lacks the rest of the path does not end the search, and
        // the next of that name is tried.
        for (int pass = 0; pass < 2; ++pass)
            for (GameObject* root : world_.RootObjects()) {
                bool thisScene = root->SceneId() == world_.CurrentSceneId();
                if ((pass == 0) != thisScene || root->IsDestroyed() || root->Name() != head)
                    continue;
                if (rest.empty())
                    return root;
                if (GameObject* f = root->Find(rest))
                    return f;
            }
        return nullptr;
    }

    // A prefab checked on its own: a scene path that passes through the prefab's root ("AllCakes/Level3/Doll" for a
    // prefab whose root is "Level3") names the object inside it, as it will once placed.
    GameObject* ResolveThroughRoot(std::string_view path) const {
        // "AllCakes/Level3/Doll" is retried as "Level3/Doll" and then as "Doll". The full path is
        // not, since Resolve has failed on it already.
        for (size_t start = 0; start < path.size();) {
            size_t slash = path.find('/', start);
            if (slash == std::string_view::npos)
                break;
            start = slash + 1;
            if (GameObject* f = Resolve(path.substr(start), nullptr))
                return f;
        }
        return nullptr;
    }

    void BuildList(const Json& list, GameObject* parent) {
        if (!list.is_array()) {
            Error("expected a list of objects");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            Enter(i);
            BuildNode(list[i], parent);
            Leave();
        }
    }

    // An object or a prefab placement.
    GameObject* BuildNode(const Json& j, GameObject* parent) {
        // Counted up the real parents, so nesting through prefabs and the depth of the object a
        // prefab is instantiated under count too.
        int depth = 0;
        for (GameObject* p = parent; p; p = p->Parent())
            ++depth;
        if (depth >= kMaxDepth) {
            Error("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        if (!j.is_object()) {
            Error("expected an object {\"name\": ...}");
            return nullptr;
        }
        if (auto it = j.find("prefab"); it != j.end()) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                Enter("prefab");
                Error("expected a prefab name");
                Leave();
                return nullptr;
            }
            Enter("prefab");
            GameObject* root = PlacePrefab(it->get<std::string>(), parent);
            Leave();
            // The prefab is complete before the placement's own keys go on top, so these win over
            // the template's.
            if (root)
                ApplyKeys(j, root, true);
            return root;
        }
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            Enter("name");
            if (it->is_string())
                name = it->get<std::string>();
            else
                Error("expected a text");
            Leave();
        }
        GameObject* obj = world_.Create(name, parent);
        ApplyKeys(j, obj, false);
        return obj;
    }

    // Object keys; `merge` (placements and overrides) matches components to the template's by type.
    void ApplyKeys(const Json& j, GameObject* obj, bool merge) {
        // The library keeps object keys sorted, so their order in the file has no effect.
        // "children" and "components" come before "overrides", and an override path can therefore
        // reach a child that the placement itself adds.
        for (auto& [key, value] : j.items()) {
            Enter(key);
            if (key == "name") {
                if (merge) {
                    if (value.is_string())
                        obj->SetName(value.get<std::string>());
                    else
                        Error("expected a text");
                }
            } else if (key == "prefab") {
                // handled by BuildNode
            } else if (key == "active") {
                if (value.is_boolean())
                    obj->SetActive(value.get<bool>());
                else
                    Error("expected true or false");
            } else if (key == "position") {
                Vec3 v = obj->LocalPosition();
                if (detail::ReadValue(value, *this, v))
                    obj->SetLocalPosition(v);
            } else if (key == "rotation") {
                Vec3 v = obj->LocalEuler();
                // A single number turns about z alone and sets x and y to 0: 90 gives (0, 0, 90).
                if (value.is_number())
                    obj->SetLocalEuler({0, 0, detail::ToFloat(value.get<double>())});
                else if (detail::ReadValue(value, *this, v))
                    obj->SetLocalEuler(v);
            } else if (key == "scale") {
                ReadScale(value, obj);
            } else if (key == "components") {
                ReadComponents(value, obj, merge);
            } else if (key == "children") {
                // Children are added, not matched by name to those of the template; "overrides" is
                // the way to change these.
                BuildList(value, obj);
            } else if (key == "overrides" && merge && j.contains("prefab")) {
                ApplyOverrides(value, obj);
            } else {
                Error("unknown key '" + key + "'");
            }
            Leave();
        }
    }

    void ReadScale(const Json& value, GameObject* obj) {
        if (value.is_number()) {
            float s = detail::ToFloat(value.get<double>());
            obj->SetLocalScale({s, s, s});
            return;
        }
        // z becomes 1 here, where ReadValue would fill it with 0 and flatten the object: [2, 3]
        // means (2, 3, 1).
        if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
            obj->SetLocalScale({detail::ToFloat(value[0].get<double>()), detail::ToFloat(value[1].get<double>()), 1});
            return;
        }
        Vec3 v;
        // A pair holding something other than numbers stops here, because ReadValue's message
        // would not mention that a single number is accepted.
        if (value.is_array() && value.size() == 2) {
            Error("expected a number, [x, y] or [x, y, z]");
            return;
        }
        if (detail::ReadValue(value, *this, v))
            obj->SetLocalScale(v);
    }

    void ApplyOverrides(const Json& value, GameObject* root) {
        if (!value.is_object()) {
            Error("expected {\"Child/Path\": {...}}");
            return;
        }
        for (auto& [path, keys] : value.items()) {
            Enter(path);
            // An empty path or "." means the prefab's root. An object further down is reached by
            // its full path, such as "Door/Handle", not by overrides inside overrides.
            GameObject* target = (path.empty() || path == ".") ? root : root->Find(path);
            if (!target)
                Error("the prefab has no child '" + path + "'");
            else if (!keys.is_object())
                Error("expected an object of overrides");
            else if (keys.contains("prefab") || keys.contains("overrides"))
                Error("an override cannot place a prefab");
            else
                ApplyKeys(keys, target, true);
            Leave();
        }
    }

    void ReadComponents(const Json& list, GameObject* obj, bool merge) {
        if (!list.is_array()) {
            Error("expected a list of components");
            return;
        }
        std::map<std::string, int, std::less<>> seen; // per type: how many this list named so far
        for (size_t i = 0; i < list.size(); ++i) {
            Enter(i);
            ReadComponent(list[i], obj, merge, seen);
            Leave();
        }
    }

    void ReadComponent(const Json& j, GameObject* obj, bool merge, std::map<std::string, int, std::less<>>& seen) {
        if (!j.is_object()) {
            Error("expected a component {\"type\": ...}");
            return;
        }
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) {
            // Steps into "type" only if it is there; a missing one is reported at the component
            // itself.
            if (t != j.end())
                Enter("type");
            Error("expected the component type as a text in \"type\"");
            if (t != j.end())
                Leave();
            return;
        }
        const std::string& typeName = t->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) {
            Enter("type");
            Error("unknown component type '" + typeName + "'");
            Leave();
            return;
        }
        Component* c = nullptr;
        bool fresh = false;
        if (merge) {
            // the n-th entry of a type overrides the template's n-th component of that type
            int want = seen[typeName]++;
            // `want` counts down on components of this type alone. The second entry of a type has
            // want 1: the first component takes it to 0 and the next one matches. With too few
            // components there is no match, and a new one is added below.
            for (auto& existing : obj->Components())
                if (typeName == existing->TypeName() && want-- == 0) {
                    c = existing.get();
                    break;
                }
        }
        if (!c) {
            c = obj->AddComponent(type->create());
            fresh = true;
        }
        // DeferReference records owner_, the object from which relative paths in these fields
        // start.
        GameObject* previousOwner = owner_;
        owner_ = obj;
        for (auto& [key, value] : j.items()) {
            if (key == "type")
                continue;
            Enter(key);
            if (key == "enabled") {
                if (value.is_boolean())
                    c->SetEnabled(value.get<bool>());
                else
                    Error("expected true or false");
            } else if (const FieldInfo* f = type->FindField(key)) {
                // Set before the read, so the references it defers carry it. An override replaces
                // those of the template: if they were kept, the old path would be assigned or
                // reported as well, and for a list that is sized anew the old element's address
                // may no longer be valid.
                token_ = {c, f};
                // only a field read again has references to drop: the common first read skips the scan (a
                // component made for this entry has had none read yet)
                if (!fresh && pendingTokens_.erase({token_.component, token_.field}))
                    std::erase_if(pending_, [&](const Pending& p) { return p.token == token_; });
                f->Read(*c, value, *this);
                token_ = {};
            } else {
                Error("unknown field '" + key + "' of " + typeName);
            }
            Leave();
        }
        owner_ = previousOwner;
    }

    GameObject* PlacePrefab(const std::string& name, GameObject* parent) {
        // prefabStack_ holds the prefabs being placed right now. With A placing B and B placing A
        // the stack is [A, B], and the second A is refused. The same prefab twice side by side is
        // allowed, since its name is popped after each placement.
        if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end() ||
            int(prefabStack_.size()) >= kMaxPrefabDepth) {
            Error("prefab '" + name + "' places itself");
            return nullptr;
        }
        // The pointer stays valid through the recursion: prefabs_ holds the document for as long
        // as the builder lives.
        const Json* doc = LoadPrefab(name);
        if (!doc)
            return nullptr;
        std::string file = DisplayName(PrefabPath(name));
        prefabStack_.push_back(name);
        GameObject* root = nullptr;
        {
            // Problems inside the prefab are reported with its file and with paths from that
            // file's top; the end of the block goes back to the placing file.
            Frame frame(*this, file, "");
            if (!doc->is_object() || !doc->contains("object")) {
                Error("a prefab file holds {\"object\": {...}}");
            } else {
                for (auto& [key, value] : doc->items())
                    if (key != "object") {
                        Enter(key);
                        Error("unknown key '" + key + "'");
                        Leave();
                    }
                Enter("object");
                // The const operator[] needs the key to exist, which the test above made sure of.
                // The root can still come back null, for a node that is not an object for
                // instance.
                root = BuildNode((*doc)["object"], parent);
                Leave();
            }
        }
        prefabStack_.pop_back();
        return root;
    }

    static std::string PrefabPath(const std::string& name) {
        return (fs::path(ScenesDir()) / "prefabs" / (name + ".json")).string();
    }

    // Parsed once (the engine keeps the documents); a file that is missing or broken is reported once per load,
    // where it is first placed.
    const Json* LoadPrefab(const std::string& name) {
        auto it = prefabs_.find(name);
        if (it == prefabs_.end()) {
            std::shared_ptr<const SceneDocs::Doc> doc;
            std::string path = PrefabPath(name);
            // A ".." could climb out of the prefabs folder, and a leading slash would replace that
            // folder when joined. The dots are refused anywhere in the name, so "a..b" fails too.
            if (name.find("..") != std::string::npos || name.front() == '/') {
                Error("'" + name + "' is not a prefab name");
            } else if (doc = ReadDoc(path); doc->readable) {
                if (!doc->json) {
                    Frame frame(*this, DisplayName(path), "");
                    Error(doc->error);
                }
            } else {
                Error("no prefab '" + name + "' (" + DisplayName(path) + ")");
            }
            // Failures are kept too, as a null document or one without json, so a second placement
            // of the prefab finds the entry and adds no new message.
            it = prefabs_.emplace(name, std::move(doc)).first;
        }
        return it->second && it->second->json ? it->second->json.get() : nullptr;
    }

    World& world_;
    std::vector<SceneProblem>* problems_;
    std::string file_;
    std::string path_;          ///< JSON pointer of the value being read
    std::vector<size_t> marks_; ///< its length before each Enter
    std::vector<Pending> pending_;
    struct TokenHash {
        size_t operator()(const std::pair<const void*, const void*>& t) const {
            return std::hash<const void*>()(t.first) * 31 + std::hash<const void*>()(t.second);
        }
    };
    /// the fields with references in pending_
    std::unordered_set<std::pair<const void*, const void*>, TokenHash> pendingTokens_;
    // The object whose component is being read; null outside ReadComponent.
    GameObject* owner_ = nullptr;
    Token token_;
    std::vector<std::string> prefabStack_;
    std::map<std::string, std::shared_ptr<const SceneDocs::Doc>> prefabs_;
    AssetIndex assets_;
};

} // namespace

std::shared_ptr<const nlohmann::json> ParseSceneJson(std::string_view text, std::string& error) {
    auto doc = Parse(text, error);
    return doc ? std::make_shared<const Json>(std::move(*doc)) : nullptr;
}

// False says only that the file could not be read. A file with a syntax error gives true with one
// problem and builds nothing; problems inside a valid document also leave the result true.
bool SceneLoader::LoadFile(World& world, const std::string& file, std::vector<SceneProblem>* problems) {
    auto doc = ReadDoc(file);
    std::string shown = DisplayName(file);
    auto report = [&](std::string message) {
        SceneProblem p{shown, "", std::move(message)};
        if (problems)
            problems->push_back(p);
        else
            Log::Error(p.Text());
    };
    if (!doc->readable) {
        report("cannot read the file");
        return false;
    }
    if (!doc->json) {
        report(doc->error);
        return true;
    }
    Build(world, *doc->json, shown, problems);
    return true;
}

void SceneLoader::LoadText(World& world, std::string_view text, const std::string& file,
                           std::vector<SceneProblem>* problems) {
    std::string error;
    auto doc = Parse(text, error);
    if (!doc) {
        SceneProblem p{file, "", error};
        if (problems)
            problems->push_back(p);
        else
            Log::Error(p.Text());
        return;
    }
    Build(world, *doc, file, problems);
}

void SceneLoader::Build(World& world, const nlohmann::json& doc, const std::string& file,
                        std::vector<SceneProblem>* problems) {
    Builder builder(world, problems);
    // References are resolved only after all objects of the document exist, and still inside the
    // build, so they are set before EndBuild is called.
    world.BeginBuild();
    builder.BuildScene(doc, file);
    builder.ResolvePending();
    world.EndBuild();
}

// Works on a world that may already hold objects, so paths from the scene roots can lead out of
// the prefab. A null `parent` makes the prefab a root; the result is null when it could not be
// placed.
GameObject* SceneLoader::Instantiate(World& world, const std::string& name, GameObject* parent,
                                     std::vector<SceneProblem>* problems) {
    Builder builder(world, problems);
    // Until the prefab's own file is opened there is no file to name, so a missing prefab is
    // reported under this text.
    builder.SetOrigin("prefab '" + name + "'");
    world.BeginBuild();
    GameObject* root = builder.BuildPrefabRoot(name, parent);
    builder.ResolvePending();
    world.EndBuild();
    return root;
}

// Returns what could be read: a failure of the file as a whole gives an empty list, a bad entry is
// left out. ["A", 5, "B"] gives A and B and one problem at "/scenes/1".
std::vector<std::string> ReadBuildList(std::vector<SceneProblem>* problems) {
    std::string path = (fs::path(ScenesDir()) / "build.json").string();
    std::vector<std::string> names;
    auto report = [&](std::string where, std::string message) {
        SceneProblem p{"scenes/build.json", std::move(where), std::move(message)};
        if (problems)
            problems->push_back(p);
        else
            Log::Error(p.Text());
    };
    auto text = ReadWholeFile(path);
    if (!text) {
        report("", "cannot read the file");
        return names;
    }
    std::string error;
    auto doc = Parse(*text, error);
    if (!doc) {
        report("", error);
        return names;
    }
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        report("", "expected {\"scenes\": [\"FirstScene\", ...]}");
        return names;
    }
    const Json& list = (*doc)["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_string() && !list[i].get_ref<const std::string&>().empty())
            names.push_back(list[i].get<std::string>());
        else
            report("/scenes/" + std::to_string(i), "expected a scene name");
    }
    return names;
}

void InstallSceneData(SceneManager& scenes) {
    scenes.SetBuildList(ReadBuildList());
    scenes.dataLoader = [](Engine& engine, const std::string& name) {
        std::string path = (fs::path(ScenesDir()) / (name + ".json")).string();
        std::error_code ec;
        // A scene without a file is no problem here: false comes back before LoadFile could report
        // it as unreadable.
        if (!fs::is_regular_file(path, ec))
            return false;
        return SceneLoader::LoadFile(engine.world, path);
    };
}

std::string SceneDisplayName(const std::string& path) {
    return DisplayName(path);
}

GameObject* SceneLoader::BuildPrefabAlone(World& world, const std::string& name, std::vector<SceneProblem>& problems) {
    Builder builder(world, &problems);
    // Must be set before ResolvePending, which reads it to pass over paths into a scene that is
    // not there.
    builder.prefabAlone = true;
    world.BeginBuild();
    GameObject* root = builder.BuildPrefabRoot(name, nullptr);
    builder.ResolvePending();
    world.EndBuild();
    return root;
}

} // namespace engine
