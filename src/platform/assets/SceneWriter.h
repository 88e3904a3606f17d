#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/json/Json.h"

#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class ComponentRegistry;
class GameObject;
class Object;

// Writes object trees in the scene file format (what the loader reads back to the same objects):
// members at their default values are left out, and a Ref becomes {"ref": "Root/Child"}, {"ref":
// "#id"} when names along the path are not unique (the target then gets an "id"), or {"asset":
// "templates/Name.json"} for a template root, each with "component" when the path alone would pick
// another component; a loaded asset (a material) is written as {"asset": "materials/Name.json"}.
// Used by the authoring tools.
class SceneWriter {
public:
    // The asset path of a template root, or empty for any other object.
    using TemplatePathOf = std::function<std::string(const GameObject& object)>;
    // The path an asset object (a material) was loaded from, or empty for any other object.
    using AssetPathOf = std::function<std::string(const Object& asset)>;

    explicit SceneWriter(const ComponentRegistry& registry, TemplatePathOf templatePathOf = {},
                         AssetPathOf assetPathOf = {});

    // False with every problem in `error` when a component has no registered type name or a Ref
    // points at something the file cannot name.
    bool Write(std::span<GameObject* const> roots, Json& document, std::string& error);

private:
    void Index(GameObject& object, const std::string& path);
    Json WriteObject(GameObject& object);
    Json NameReference(const RefBase& ref, const RefType& type, bool recordOnly);
    std::string OwnerPath(GameObject& owner);

    const ComponentRegistry& _registry;
    TemplatePathOf _templatePathOf;
    AssetPathOf _assetPathOf;
    std::vector<GameObject*> _roots;
    std::unordered_map<const GameObject*, std::string> _paths; // every object being written
    std::unordered_map<const GameObject*, std::string> _ids;   // those referred to by id
    std::vector<GameObject*> _order;                           // depth first, as written
    std::vector<std::string> _errors;
    std::string _context;
};

} // namespace Platform
