/*
 * Turns asset paths into text, and text into scenes, templates, asset objects and records, handing
 * back failures as an `error` string. A path is normalized into a key, ReadText loads the file
 * under the root, and for object files BuildFile drives a SceneFileLoader through building,
 * resolving and validating. That loader calls back into LoadTemplate and LoadAsset, so one load
 * can start others before it ends. Templates and assets are cached by key, and the template load
 * order is kept beside the cache so that a failed load can undo whatever it pulled in. Install has
 * to succeed before the scene manager calls BuildScene here.
 */
#include "platform/assets/AssetDatabase.h"

#include "platform/assets/AssetKinds.h"
#include "platform/assets/AssetPath.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/assets/JsonPath.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/assets/SceneWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace Platform {

namespace fs = std::filesystem;

namespace {

// Which database each scene manager builds with, so that a database only detaches itself when it
// is still the one installed.
std::unordered_map<const SceneManager*, const AssetDatabase*>& Installed() {
    // Keyed by the manager's address. When a second database installs itself in the same manager
    // it overwrites the entry, so the first one's destructor finds another pointer there and
    // leaves the builder alone.
    static std::unordered_map<const SceneManager*, const AssetDatabase*> installed;
    return installed;
}

// The roots of a scene that only exists while a file is checked.
void DestroyRoots(const std::vector<Ref<GameObject>>& roots) {
    Engine& engine = Engine::Current();
    for (const Ref<GameObject>& root : roots) {
        // A root can be gone by now: LoadTemplate destroys its cached templates first, and the
        // failed template's own root may be among them. Its Ref then gives null and is skipped.
        if (GameObject* object = root.Get()) {
            engine.DestroyImmediate(*object);
        }
    }
}

// build.json as the field reader takes it.
struct BuildListFile {
    struct Entry {
        std::string name;
        std::string path;
        void Fields(FieldVisitor& v) {
            v("name", name, Required{"the scene's name, e.g. \"Level1\""});
            v("path", path, Required{"the scene's file, e.g. \"scenes/Level1.json\""});
        }
    };
    std::vector<Entry> scenes;
    // LoadRecord passes its visitor in here, and the visitor goes on into the Fields of the
    // entries.
    void Fields(FieldVisitor& v) {
        v("scenes", scenes,
          Required{
              "a non-empty list of scenes, e.g. [{\"name\": \"Main\", \"path\": \"scenes/Main.json\"}]"});
    }
};

// Call this while the pointers are still valid, before anything is destroyed; afterwards the Refs
// can tell which objects are left.
std::vector<Ref<GameObject>> AsRefs(const std::vector<GameObject*>& objects) {
    return std::vector<Ref<GameObject>>(objects.begin(), objects.end());
}

} // namespace

// Reads nothing from disk. The registry is not owned, so one passed in must outlive the database.
AssetDatabase::AssetDatabase(fs::path root, ComponentRegistry* registry)
    : _root(std::move(root)), _registry(registry) {}

AssetDatabase::~AssetDatabase() {
    Engine* engine = Engine::CurrentOrNull();
    if (_installedIn != nullptr) {
        auto it = Installed().find(_installedIn);
        if (it != Installed().end() && it->second == this) {
            Installed().erase(it);
            // The stored manager may belong to an engine that has gone, so its address is compared
            // with the current engine's manager before it is used.
            if (engine != nullptr && _installedIn == &engine->Scenes()) {
                _installedIn->SetBuilder(nullptr);
            }
        }
    }
    // Comes before the template scene is released or destroyed with the other members, because the
    // cached roots live in that scene.
    UnloadTemplates();
    if (_templateScene != nullptr && _templateScene->RootCount() > 0) {
        // Template objects of an engine that is not current: that engine destroys them later and
        // detaches them from this scene then, so the scene must outlive it.
        static_cast<void>(_templateScene.release());
    }
}

ComponentRegistry& AssetDatabase::Registry() const {
    return _registry != nullptr ? *_registry : ComponentRegistry::Current();
}

// --- files ----------------------------------------------------------------------------------

bool AssetDatabase::ReadText(std::string_view path, std::string& text, std::string& error) const {
    std::string key;
    std::string problem;
    if (!AssetPath::Normalize(path, key, problem)) {
        error = problem;
        return false;
    }
    const fs::path full = _root / key;
    std::error_code code;
    // The error-code overloads are used so that file system failures come back as values instead
    // of exceptions.
    const fs::file_status status = fs::status(full, code);
    if (!fs::exists(status)) {
        error = JsonPath::Describe(key, "",
                                   fmt::format("no such file in the assets folder '{}'", _root.string()));
        return false;
    }
    if (fs::is_directory(status)) {
        error = JsonPath::Describe(key, "", "is a folder, not a file");
        return false;
    }
    // A file of exactly JsonMaxBytes is accepted. If the size cannot be read the check is passed
    // over and opening the file decides. The shift turns bytes into MiB: a limit of 8388608 would
    // print as 8.
    if (const std::uintmax_t size = fs::file_size(full, code); !code && size > JsonMaxBytes) {
        error = JsonPath::Describe(key, "",
                                   fmt::format("is {} bytes, more than the {} MiB an asset file may have",
                                               size, JsonMaxBytes >> 20));
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = JsonPath::Describe(key, "", fmt::format("cannot open the file ({})", std::strerror(errno)));
        return false;
    }
    std::ostringstream contents;
    // An empty file inserts no characters, which sets the fail bit on `contents` and not on `in`,
    // so the call succeeds with empty text.
    contents << in.rdbuf();
    if (in.bad()) {
        error = JsonPath::Describe(key, "", "cannot read the file");
        return false;
    }
    // Assigned only here, so a failed read leaves the caller's `text` as it was.
    text = std::move(contents).str();
    return true;
}

bool AssetDatabase::WriteText(std::string_view path, std::string_view text, std::string& error) const {
    std::string key;
    std::string problem;
    if (!AssetPath::Normalize(path, key, problem)) {
        error = problem;
        return false;
    }
    const fs::path full = _root / key;
    std::error_code code;
    // Makes missing parent folders, so a file can be saved into a new subfolder. The result
    // returned is that of the write below.
    fs::create_directories(full.parent_path(), code);
    // Replaced in one step, so that a crash never leaves half a file.
    return AtomicFile::Write(full, text, error);
}

// --- the build list -------------------------------------------------------------------------

bool AssetDatabase::LoadBuildList(std::string& error) {
    BuildListFile file;
    if (!LoadRecord(BuildListPath, file, error)) {
        return false;
    }
    std::vector<std::string> errors;
    std::vector<BuildEntry> entries;
    // Problems are collected over the whole list, so one run reports them together. An entry whose
    // path is refused is left out of `entries`, and its name takes no part in the duplicate check.
    for (std::size_t i = 0; i < file.scenes.size(); ++i) {
        const std::string path = JsonPath::Element("/scenes", i);
        BuildEntry entry{file.scenes[i].name, {}};
        std::string problem;
        if (!AssetPath::Normalize(file.scenes[i].path, entry.path, problem)) {
            errors.push_back(JsonPath::Describe(BuildListPath, JsonPath::Member(path, "path"), problem));
            continue;
        }
        // The later entry gets the blame: with the names Main, Level1, Main, the error points at
        // index 2.
        for (const BuildEntry& earlier : entries) {
            if (earlier.name == entry.name) {
                errors.push_back(
                    JsonPath::Describe(BuildListPath, JsonPath::Member(path, "name"),
                                       fmt::format("scene name '{}' is listed twice", entry.name)));
            }
        }
        entries.push_back(std::move(entry));
    }
    if (!errors.empty()) {
        error = JsonPath::Lines(errors);
        return false;
    }
    // Replaced only once every entry has passed; after a failure the previous list stays in force.
    // The stored paths are the normalized ones.
    _buildList = std::move(entries);
    return true;
}

// The list is loaded before anything is attached, so a failure leaves the manager with the builder
// and list it had.
bool AssetDatabase::Install(SceneManager& scenes, std::string& error) {
    // The caller reports the error: logging it here too would say it twice.
    if (!LoadBuildList(error)) {
        return false;
    }
    scenes.SetBuildList(_buildList);
    scenes.SetBuilder(this);
    _installedIn = &scenes;
    Installed()[&scenes] = this;
    return true;
}

// --- building -------------------------------------------------------------------------------

bool AssetDatabase::BuildFile(const std::string& path, const std::string& text, Scene& scene, bool singleRoot,
                              std::vector<GameObject*>& roots, std::string& error,
                              const std::function<void()>& beforeResolve) {
    // These callbacks re-enter the database: a file that refers to a template or an asset loads it
    // from inside this call, with its own loader and its own `error` text.
    SceneFileLoader loader(path, Registry(), [this](std::string_view asset, std::string& problem) {
        return LoadTemplate(asset, problem);
    });
    loader.SetAssetLoader([this](std::string_view asset, const RefType& type, std::string& problem) {
        return LoadAsset(asset, *type.type, problem);
    });
    const bool built = loader.Build(text, scene, singleRoot, error);
    // Filled in before the success check because callers need the roots of a half-built file to
    // destroy them, and before `beforeResolve` because LoadTemplate's hook reads the first root.
    roots = loader.Roots();
    if (!built) {
        return false;
    }
    if (beforeResolve) {
        beforeResolve();
    }
    // References are resolved in a second pass, when all the file's objects exist, so an object
    // can refer to one that comes later in the file.
    if (!loader.ResolveReferences(error)) {
        return false;
    }
    // Reached only when every reference was resolved; it does not change the result.
    loader.Validate();
    return true;
}

bool AssetDatabase::BuildScene(const BuildEntry& entry, Scene& scene, std::string& error) {
    std::string path;
    std::string problem;
    // Normalized again because this is a public entry point and the entry need not come from
    // LoadBuildList.
    if (!AssetPath::Normalize(entry.path, path, problem)) {
        error = JsonPath::Describe(BuildListPath, "", fmt::format("scene '{}': {}", entry.name, problem));
        return false;
    }
    std::string text;
    if (!ReadText(path, text, error)) {
        return false;
    }
    // Held until the function returns, so the scene-built handler at the end runs while the new
    // objects are still asleep and can inject what they need for waking.
    Engine::WakingSuspended suspended;
    std::vector<GameObject*> roots;
    if (!BuildFile(path, text, scene, false, roots, error, {})) {
        return false; // the scene manager destroys what was built
    }
    // With no handler set the scene counts as built; otherwise the handler has the last word and
    // supplies the `error`.
    return !_sceneBuilt || _sceneBuilt(scene, error);
}

// --- templates ------------------------------------------------------------------------------

Scene& AssetDatabase::TemplateScene() {
    if (_templateScene == nullptr) {
        // Not created through the scene manager: it is never listed, loaded or woken.
        _templateScene = std::make_unique<Scene>("Templates", "", -1);
    }
    return *_templateScene;
}

GameObject* AssetDatabase::LoadTemplate(std::string_view path, std::string& error) {
    // Checked before the cache, so even a template that is already loaded is not handed out
    // without an engine.
    if (Engine::CurrentOrNull() == nullptr) {
        error = fmt::format("{}: no engine is running, templates cannot be built", path);
        return nullptr;
    }
    std::string key;
    std::string problem;
    if (!AssetPath::Normalize(path, key, problem)) {
        error = problem;
        return nullptr;
    }
    if (auto it = _templates.find(key); it != _templates.end()) {
        if (GameObject* root = it->second.root.Get()) {
            return root;
        }
        // Its engine has gone (tests run engines one after another): build it again.
        _templates.erase(it);
        // Keeps each key in the load order once; the rebuild below appends it again. This must
        // come before `mark` is taken, since erasing shifts the later indexes.
        std::erase(_templateLoadOrder, key);
    }
    std::string text;
    if (!ReadText(key, text, error)) {
        return nullptr;
    }
    // Whatever this load brings in lands at or after this index. With two templates cached the
    // mark is 2; if this one is added at 2 and pulls in another at 3, a failure drops both and
    // keeps the first two.
    const std::size_t mark = _templateLoadOrder.size();
    Engine::WakingSuspended suspended;
    std::vector<GameObject*> roots;
    // Cached before its references are resolved, so that templates that refer to each other (or to
    // themselves) find each other instead of loading forever.
    const bool ok = BuildFile(key, text, TemplateScene(), true, roots, error, [&] {
        _templates[key] = TemplateEntry{Ref<GameObject>(roots.front())};
        _templateLoadOrder.push_back(key);
    });
    if (!ok) {
        // Taken before the cache is cut back, since that may destroy this very root and leave the
        // raw pointers in `roots` dangling.
        const std::vector<Ref<GameObject>> built = AsRefs(roots);
        // Templates loaded for this one may point into it: they go too.
        DestroyTemplatesFrom(mark);
        // Needed when the build failed before the hook ran: the partial tree was never cached, so
        // nothing else would destroy it.
        DestroyRoots(built);
        return nullptr;
    }
    return roots.front();
}

// Works from the newest back to `loadIndex`: with a, b, c loaded and an index of 1, c goes first,
// then b, and a stays. Without a current engine the entries are just forgotten.
void AssetDatabase::DestroyTemplatesFrom(std::size_t loadIndex) {
    Engine* engine = Engine::CurrentOrNull();
    while (_templateLoadOrder.size() > loadIndex) {
        auto it = _templates.find(_templateLoadOrder.back());
        if (it != _templates.end()) {
            if (GameObject* root = it->second.root.Get(); root != nullptr && engine != nullptr) {
                engine->DestroyImmediate(*root);
            }
            _templates.erase(it);
        }
        // Popped last because the lookup above reads the key from the back of the list.
        _templateLoadOrder.pop_back();
    }
}

Object* AssetDatabase::LoadAsset(std::string_view path, const std::type_info& type, std::string& error) {
    std::string key;
    Object* result = nullptr;
    // A kind can be registered with a loader that takes parsed JSON or with one that takes the raw
    // text; if both exist, the raw text loader is used.
    const AssetKinds::Loader* loader = AssetKinds::Find(type);
    const AssetKinds::FileLoader* fileLoader = AssetKinds::FindFile(type);
    if (loader == nullptr && fileLoader == nullptr) {
        error = fmt::format("'{}': no asset kind is registered for this type", path);
    } else if (AssetPath::Normalize(path, key, error)) {
        if (auto it = _assets.find(key); it != _assets.end()) {
            // The exact type must match: asking for a base class of the cached object fails. The
            // entry stays cached either way.
            result = typeid(*it->second) == type ? it->second.get() : nullptr;
            if (result == nullptr) {
                error = fmt::format("{}: already loaded as another kind of asset", key);
            }
        } else if (std::string text; ReadText(key, text, error)) {
            std::string problem;
            std::unique_ptr<Object> loaded;
            if (fileLoader != nullptr) {
                loaded = (*fileLoader)(text, key, problem);
            } else if (std::optional<Json> document = JsonParse(text, problem)) {
                loaded = (*loader)(*document, key, problem);
            } else {
                problem = JsonPath::Describe(key, "", problem);
            }
            if (loaded != nullptr) {
                result = loaded.get();
                // Moving the pointer into the map does not move the object, so `result` stays
                // valid. Failures are not cached; the next call reads the file again.
                _assets.emplace(key, std::move(loaded));
            } else {
                // The loader's own message wins; the general one is for a loader that returned
                // null without saying why.
                error =
                    problem.empty() ? JsonPath::Describe(key, "", "the asset could not be built") : problem;
            }
        }
    }
    return result;
}

// A linear search over the cache. The view points at the map's key, which stays put until the
// database is destroyed, as assets are not erased before that.
std::string_view AssetDatabase::AssetPathOf(const Object& asset) const {
    for (const auto& [path, object] : _assets) {
        if (object.get() == &asset) {
            return path;
        }
    }
    return {};
}

// Loaded assets stay cached; only templates go.
void AssetDatabase::UnloadTemplates() {
    DestroyTemplatesFrom(0);
}

// Matches roots only, so a child of a template gives an empty path. The view points at the cache
// key and is valid until that template is unloaded; copy it to keep it longer.
std::string_view AssetDatabase::TemplatePath(const GameObject& object) const {
    for (const auto& [path, entry] : _templates) {
        if (entry.root.Get() == &object) {
            return path;
        }
    }
    return {};
}

// Goes by the scene, so unlike TemplatePath it is also true for objects below a template's root.
bool AssetDatabase::IsTemplateObject(const GameObject& object) const {
    return _templateScene != nullptr && object.GetScene() == _templateScene.get();
}

// Entries whose root has gone with its engine remain in the map until they are reloaded or
// unloaded, and are not counted: three entries with one dead root give 2.
std::size_t AssetDatabase::TemplateCount() const {
    std::size_t count = 0;
    for (const auto& [path, entry] : _templates) {
        count += entry.root ? 1 : 0;
    }
    return count;
}

// --- records, validation, saving ------------------------------------------------------------

bool AssetDatabase::LoadRecordFields(std::string_view path, const std::function<void(FieldVisitor&)>& fields,
                                     std::string& error) {
    std::string key;
    std::string text;
    if (!AssetPath::Normalize(path, key, error) || !ReadText(key, text, error)) {
        return false;
    }
    // No scene is built for a record, so BuildFile is not used, but references go through the same
    // two callbacks. Reading a settings file can therefore load templates and assets, which stay
    // cached.
    SceneFileLoader loader(key, Registry(), [this](std::string_view asset, std::string& problem) {
        return LoadTemplate(asset, problem);
    });
    loader.SetAssetLoader([this](std::string_view asset, const RefType& type, std::string& problem) {
        return LoadAsset(asset, *type.type, problem);
    });
    return loader.ReadRecord(text, fields, error);
}

bool AssetDatabase::ValidateFile(std::string_view path, std::string& error) {
    if (Engine::CurrentOrNull() == nullptr) {
        error = fmt::format("{}: no engine is running, the file cannot be built", path);
        return false;
    }
    std::string key;
    std::string text;
    if (!AssetPath::Normalize(path, key, error) || !ReadText(key, text, error)) {
        return false;
    }
    Scene scratch("Validate", key, -1);
    std::vector<GameObject*> roots;
    bool ok = false;
    {
        Engine::WakingSuspended suspended;
        ok = BuildFile(key, text, scratch, false, roots, error, {});
        // Runs whether or not the build succeeded, and inside this block so that the objects are
        // gone before waking resumes and before `scratch` is destroyed. Templates and assets
        // loaded through references stay cached.
        DestroyRoots(AsRefs(roots));
    }
    return ok;
}

bool AssetDatabase::SaveObjects(std::string_view path, std::span<GameObject* const> roots,
                                std::string& error) {
    // The callbacks map a cached template root or asset back to its path. They return copies, and
    // an empty string for an object that did not come from a file here.
    SceneWriter writer(
        Registry(), [this](const GameObject& object) { return std::string(TemplatePath(object)); },
        [this](const Object& asset) { return std::string(AssetPathOf(asset)); });
    Json document;
    // The whole document is produced in memory first, so an object that cannot be written leaves
    // the existing file untouched.
    if (!writer.Write(roots, document, error)) {
        return false;
    }
    return WriteText(path, JsonDump(document, true) + "\n", error);
}

} // namespace Platform
