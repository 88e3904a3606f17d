#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Platform {

class ComponentRegistry;
class Scene;

// The game's data folder: the build list, scene files, templates and settings records.
//
// Every file is named by an asset path relative to the folder ("scenes/Level1.json"); absolute paths
// and ".." are refused, so no name can reach a file outside it. Scenes are built through the scene
// manager (Install makes this its builder); templates are loaded on first use and cached as dormant
// object trees in a scene of their own that the scene manager does not list: never awake, never
// updated, only copied with Instantiate. Load errors name the file, the JSON path and the problem;
// bad data never crashes.
class AssetDatabase final : public ISceneBuilder {
public:
    // With no registry the current one (ComponentRegistry::Current()) is used at each load.
    explicit AssetDatabase(std::filesystem::path root, ComponentRegistry* registry = nullptr);
    ~AssetDatabase() override;
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    static constexpr std::string_view BuildListPath = "build.json";

    const std::filesystem::path& Root() const { return _root; }
    ComponentRegistry& Registry() const;

    // Reads build.json: {"scenes": [{"name": "Main", "path": "scenes/Main.json"}, ...]}; index 0 is
    // the main scene.
    bool LoadBuildList(std::string& error);
    const std::vector<BuildEntry>& BuildList() const { return _buildList; }
    // Reads the build list, hands it to the scene manager and becomes its scene builder. When the
    // database is destroyed while it is still the installed builder, it uninstalls itself.
    bool Install(SceneManager& scenes, std::string& error);

    bool BuildScene(const BuildEntry& entry, Scene& scene, std::string& error) override;

    // A template's root, loaded on first use and then cached; null on failure with `error` naming
    // the file and what is wrong. The tree is read-only: copy it with Instantiate.
    GameObject* LoadTemplate(std::string_view path, std::string& error);
    template <class T>
    T* LoadTemplate(std::string_view path, std::string& error) {
        GameObject* root = LoadTemplate(path, error);
        T* component = root != nullptr ? root->template GetComponent<T>() : nullptr;
        if (root != nullptr && component == nullptr) {
            error = std::string(path) + ": the template's root lacks the component asked for";
        }
        return component;
    }
    // The object of a registered asset kind (AssetKinds) loaded from a file, cached by path; null on
    // failure with `error` naming the file and what is wrong. Kept until the database goes.
    Object* LoadAsset(std::string_view path, const std::type_info& type, std::string& error);
    template <class T>
    T* LoadAsset(std::string_view path, std::string& error) {
        return dynamic_cast<T*>(LoadAsset(path, typeid(T), error));
    }
    // The asset path an asset object was loaded from; empty for any other object.
    std::string_view AssetPathOf(const Object& asset) const;

    // The asset path of a cached template root; empty for any other object.
    std::string_view TemplatePath(const GameObject& object) const;
    bool IsTemplateObject(const GameObject& object) const;
    std::size_t TemplateCount() const;
    // Destroys every cached template (objects copied from them are not touched).
    void UnloadTemplates();

    // Reads a settings file (one JSON object) into a record with Fields. Members of the wrong type
    // keep the record's values and are reported; {"asset": ...} references are resolved.
    template <FieldRecord Record>
    bool LoadRecord(std::string_view path, Record& record, std::string& error) {
        return LoadRecordFields(
            path, [&record](FieldVisitor& visitor) { record.Fields(visitor); }, error);
    }
    bool LoadRecordFields(std::string_view path, const std::function<void(FieldVisitor&)>& fields,
                          std::string& error);

    // Loads a scene or template file into a scratch scene, resolves and validates it, and throws it
    // away: what a validation tool runs over every file.
    bool ValidateFile(std::string_view path, std::string& error);

    // Writes objects (and their subtrees) as a scene file, replacing it atomically. Authoring tools.
    bool SaveObjects(std::string_view path, std::span<GameObject* const> roots, std::string& error);

    // The text of a file under the root; `error` names the file and what went wrong.
    bool ReadText(std::string_view path, std::string& text, std::string& error) const;
    bool WriteText(std::string_view path, std::string_view text, std::string& error) const;

    // Called once a scene's objects are built and their references resolved, before they wake:
    // the place to inject dependencies into a loaded scene. False fails the load with `error`.
    using SceneBuiltHandler = std::function<bool(Scene& scene, std::string& error)>;
    void SetSceneBuiltHandler(SceneBuiltHandler handler) { _sceneBuilt = std::move(handler); }

private:
    struct TemplateEntry {
        Ref<GameObject> root;
    };

    Scene& TemplateScene();
    bool BuildFile(const std::string& path, const std::string& text, Scene& scene, bool singleRoot,
                   std::vector<GameObject*>& roots, std::string& error,
                   const std::function<void()>& beforeResolve);
    void DestroyTemplatesFrom(std::size_t loadIndex);

    std::filesystem::path _root;
    ComponentRegistry* _registry;
    std::vector<BuildEntry> _buildList;
    SceneManager* _installedIn = nullptr;
    std::unique_ptr<Scene> _templateScene;
    std::unordered_map<std::string, TemplateEntry> _templates;
    std::vector<std::string> _templateLoadOrder;
    std::unordered_map<std::string, std::unique_ptr<Object>> _assets;
    SceneBuiltHandler _sceneBuilt;
};

} // namespace Platform
