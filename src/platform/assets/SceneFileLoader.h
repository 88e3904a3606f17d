#pragma once

#include "platform/assets/JsonFieldReader.h"
#include "platform/assets/PendingReference.h"
#include "platform/core/FieldVisitor.h"
#include "platform/json/Json.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;
class ComponentRegistry;
class GameObject;
class Scene;
class Transform;

// Builds the objects of one scene or template file, then resolves its references. One loader per
// file and load. The caller suspends waking and, on failure, destroys whatever Roots() holds.
//
//   {"objects": [{"name": "Truck", "id": "truck", "tag": "Player", "layer": 8, "active": true,
//                 "transform": {"position": [0, 0, 0], "euler": [0, 90, 0], "scale": [1, 1, 1]},
//                 "components": [{"type": "BoxCollider", "enabled": true, "_size": [1, 2, 4]}],
//                 "children": [ ... ]}]}
class SceneFileLoader {
public:
    // Deeper trees are refused rather than risk the stack on a broken or hostile file.
    static constexpr std::size_t MaxDepth = 200;

    // Loads a template by asset path (cached by the caller); null with `error` set on failure.
    using TemplateLoader = std::function<GameObject*(std::string_view path, std::string& error)>;

    // Loads a file of a registered asset kind (AssetKinds) for a Ref of that type; null with `error`.
    using AssetLoader =
        std::function<Object*(std::string_view path, const RefType& type, std::string& error)>;

    // `file` is the asset path every message starts with.
    SceneFileLoader(std::string file, const ComponentRegistry& registry, TemplateLoader templates);
    void SetAssetLoader(AssetLoader assets) { _assets = std::move(assets); }

    // Each of these is false on failure with every problem found so far in `error`, one per line
    // ("file: /json/path: problem").

    // Parses the text and builds its roots into `scene`. A template has exactly one root.
    bool Build(std::string_view text, Scene& scene, bool singleRoot, std::string& error);
    // Points every Ref read by Build at its target; call once Build succeeded.
    bool ResolveReferences(std::string& error);
    // Calls OnValidate on every component built.
    void Validate();

    // A settings file: one JSON object read into a record. Only {"asset": ...} references are
    // allowed there (there are no objects to point at); they are resolved before this returns.
    bool ReadRecord(std::string_view text, const std::function<void(FieldVisitor&)>& fields,
                    std::string& error);

    const std::vector<GameObject*>& Roots() const { return _roots; }

    // The loader's path rule: the first root of the path's first name whose first children along
    // the rest of the path exist. Writers use it to know whether a path names an object uniquely.
    static GameObject* FindByPath(const std::vector<GameObject*>& roots, std::string_view path);

private:
    bool BuildRoots(std::string_view text, Scene& scene, bool singleRoot);
    bool ResolvePending();
    bool ReadRecordFields(std::string_view text, const std::function<void(FieldVisitor&)>& fields);
    bool Ok() const { return _errors.empty(); }
    // `ok`, with the problems found so far written into `error` when it is false.
    bool Reported(bool ok, std::string& error) const;

    GameObject* BuildObject(const Json& json, const std::string& path, Scene& scene, Transform* parent,
                            std::size_t depth);
    void BuildComponents(const Json& json, const std::string& path, GameObject& object);
    bool ParseDocument(std::string_view text, Json& document);
    bool Resolve(const PendingReference& pending);
    GameObject* FindByPath(std::string_view path) const { return FindByPath(_roots, path); }
    void Fail(std::string_view path, std::string_view problem);
    void Warn(std::string_view path, std::string_view problem) const;

    std::string _file;
    const ComponentRegistry& _registry;
    TemplateLoader _templates;
    AssetLoader _assets;
    std::vector<std::string> _errors;
    std::vector<PendingReference> _references;
    std::vector<JsonFieldReader::PendingCheck> _checks;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;
    struct IdEntry {
        GameObject* object;
        std::string path;
    };
    std::unordered_map<std::string, IdEntry> _ids;
};

} // namespace Platform
