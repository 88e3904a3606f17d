/*
 * Turns live object trees into one JSON document, running the components' field visitors twice.
 * Write indexes the path of each object, visits the fields into throwaway JSON so that
 * NameReference can fill _ids, and only then has WriteObject build the real output. Both passes
 * share _roots, _paths and _ids, so the order of these steps matters. Problems collect in _errors
 * while writing goes on, so one call reports them together.
 */
#include "platform/assets/SceneWriter.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonFieldWriter.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <fmt/format.h>

namespace Platform {

namespace {

// Used for messages only: typeid on the reference gives the dynamic type, so a component without a
// registered name can still be described.
std::string CppTypeName(const Component& component) {
    return RefType{&typeid(component), false, nullptr, nullptr}.Name();
}

// A Transform gets its fixed name without asking the registry; for other components an empty
// result means no registered name.
std::string_view FileTypeName(const ComponentRegistry& registry, const Component& component) {
    if (dynamic_cast<const Transform*>(&component) != nullptr) {
        return "Transform";
    }
    return registry.NameOf(component);
}

} // namespace

SceneWriter::SceneWriter(const ComponentRegistry& registry, TemplatePathOf templatePathOf,
                         AssetPathOf assetPathOf)
    : _registry(registry), _templatePathOf(std::move(templatePathOf)), _assetPathOf(std::move(assetPathOf)) {}

// Paths are joined names, so two children called Wheel under Truck both get "Truck/Wheel". Nothing
// is told apart here; NameReference does that by checking the path against the loader's own
// lookup.
void SceneWriter::Index(GameObject& object, const std::string& path) {
    _paths.emplace(&object, path);
    _order.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& childObject = child->GetGameObject();
        Index(childObject, path + "/" + childObject.Name());
    }
}

// Called in both passes. With recordOnly true it still hands out ids but keeps failures quiet, as
// they would otherwise be listed twice.
Json SceneWriter::NameReference(const RefBase& ref, const RefType& type, bool recordOnly) {
    Object* target = ref.GetObject();
    auto* owner = dynamic_cast<GameObject*>(target);
    auto* component = dynamic_cast<Component*>(target);
    if (component != nullptr) {
        owner = &component->GetGameObject();
    }
    // Null takes the reference's place in the output, so writing continues and later problems are
    // found too.
    auto fail = [&](std::string problem) {
        if (!recordOnly) {
            _errors.push_back(_context + ": " + problem);
        }
        return Json(nullptr);
    };
    if (owner == nullptr) {
        // Either callback may be an empty std::function, and calling one would throw, hence the
        // test first. A null target skips the callback and ends in the failure below.
        if (const std::string asset =
                target != nullptr && _assetPathOf ? _assetPathOf(*target) : std::string();
            !asset.empty()) {
            Json out = Json::object();
            out["asset"] = asset;
            return out;
        }
        return fail("a reference to something that is neither an object, a component nor a loaded asset");
    }
    Json out = Json::object();
    if (auto it = _paths.find(owner); it != _paths.end()) {
        const std::string& path = it->second;
        // A name containing '/' or repeated along the path cannot be found again by path.
        if (owner->Name().find('/') == std::string::npos &&
            SceneFileLoader::FindByPath(_roots, path) == owner) {
            out["ref"] = path;
        } else {
            // The entry is added before its text is made, so the size already counts it: if the
            // second Truck/Wheel is the first target to need an id, it becomes "Wheel-1" and the
            // reference "#Wheel-1". The number differs for each entry, which keeps ids distinct
            // even for equal names. Later references to the same owner find the entry and reuse
            // its text.
            auto [id, added] = _ids.emplace(owner, std::string());
            if (added) {
                id->second = fmt::format("{}-{}", owner->Name(), _ids.size());
            }
            out["ref"] = "#" + id->second;
        }
    } else if (const std::string asset = _templatePathOf ? _templatePathOf(*owner) : std::string();
               !asset.empty()) {
        out["asset"] = asset;
    } else {
        return fail(
            fmt::format("a reference points at '{}', which is neither among the objects written nor a "
                        "template root",
                        owner->Name()));
    }
    // type.find gives the component that the reference's type picks on this object by itself. Only
    // when that is another one does the file need a "component" member; a reference to the
    // GameObject itself never gets one.
    if (component != nullptr && type.find(*owner) != component) {
        const std::string_view name = FileTypeName(_registry, *component);
        if (name.empty()) {
            return fail(fmt::format("a reference points at a {} of '{}', which has no registered type name",
                                    CppTypeName(*component), owner->Name()));
        }
        // The first component with this file name decides. With two BoxColliders, a reference to
        // the second meets the first one here and fails, because writing the name would silently
        // point at the wrong collider.
        for (std::size_t i = 0; i < owner->ComponentCount(); ++i) {
            Component& candidate = owner->GetComponentAt(i);
            if (FileTypeName(_registry, candidate) == name) {
                if (&candidate != component) {
                    return fail(
                        fmt::format("a reference points at a later '{}' of '{}'; a file can only name the "
                                    "first one",
                                    name, owner->Name()));
                }
                break;
            }
        }
        out["component"] = std::string(name);
    }
    return out;
}

// Needs the object indexed and _ids filled by the first pass: the id is written here, perhaps long
// before the object that refers to it is reached.
Json SceneWriter::WriteObject(GameObject& object) {
    Json json = Json::object();
    json["name"] = object.Name();
    if (auto id = _ids.find(&object); id != _ids.end()) {
        json["id"] = id->second;
    }
    if (object.Tag() != "Untagged") {
        json["tag"] = object.Tag();
    }
    if (object.Layer() != 0) {
        json["layer"] = object.Layer();
    }
    if (!object.ActiveSelf()) {
        json["active"] = false;
    }

    const Transform& transform = object.GetTransform();
    Json pose = Json::object();
    const Vector3 position = transform.LocalPosition();
    const Quaternion rotation = transform.LocalRotation();
    const Vector3 scale = transform.LocalScale();
    // Comparisons are exact, so even a tiny offset from the default is written. Passing
    // &position.x with a count of 3 relies on x, y and z lying next to each other in memory.
    if (position != Vector3(0.0f)) {
        pose["position"] = JsonFieldWriter::Floats(&position.x, 3);
    }
    if (rotation != Math::Identity()) {
        // Copied out so that the file order is x, y, z, w whatever the member order of Quaternion.
        const float xyzw[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
        pose["rotation"] = JsonFieldWriter::Floats(xyzw, 4);
    }
    if (scale != Vector3(1.0f)) {
        pose["scale"] = JsonFieldWriter::Floats(&scale.x, 3);
    }
    if (!pose.empty()) {
        json["transform"] = std::move(pose);
    }

    Json components = Json::array();
    const std::string& path = _paths[&object];
    // Index 0 is passed over as in Write's first pass; the transform has its own member above.
    for (std::size_t i = 1; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (component.IsDestroying()) {
            continue;
        }
        const std::string_view typeName = _registry.NameOf(component);
        if (typeName.empty()) {
            _errors.push_back(fmt::format("{}: a {} has no registered type name and cannot be written", path,
                                          CppTypeName(component)));
            continue;
        }
        Json entry = Json::object();
        entry["type"] = std::string(typeName);
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component);
            behaviour != nullptr && !behaviour->Enabled()) {
            entry["enabled"] = false;
        }
        // Must be set before Fields runs, since NameReference puts it in front of each problem it
        // reports.
        _context = fmt::format("{}: {}", path, typeName);
        JsonFieldWriter writer(entry, [this](const RefBase& ref, const RefType& type) {
            return NameReference(ref, type, false);
        });
        component.Fields(writer);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) {
        json["components"] = std::move(components);
    }

    Json children = Json::array();
    for (Transform* child : transform.Children()) {
        children.push_back(WriteObject(child->GetGameObject()));
    }
    if (!children.empty()) {
        json["children"] = std::move(children);
    }
    return json;
}

bool SceneWriter::Write(std::span<GameObject* const> roots, Json& document, std::string& error) {
    // Everything from an earlier call is dropped first, so a writer can be reused and its id
    // numbers start again at 1.
    _roots.assign(roots.begin(), roots.end());
    _paths.clear();
    _order.clear();
    _ids.clear();
    _errors.clear();
    for (GameObject* root : _roots) {
        Index(*root, root->Name());
    }
    // First pass: find the targets that need an id, so that their objects can carry it.
    for (GameObject* object : _order) {
        for (std::size_t i = 1; i < object->ComponentCount(); ++i) {
            // This JSON is discarded; the visit matters only for the entries it leaves in _ids.
            Json scratch = Json::object();
            JsonFieldWriter writer(scratch, [this](const RefBase& ref, const RefType& type) {
                return NameReference(ref, type, true);
            });
            object->GetComponentAt(i).Fields(writer);
        }
    }
    Json objects = Json::array();
    for (GameObject* root : _roots) {
        objects.push_back(WriteObject(*root));
    }
    // The document is replaced even on failure, with null for references that could not be named,
    // so callers must check the result. On success `error` is left untouched.
    document = Json::object();
    document["objects"] = std::move(objects);
    if (!_errors.empty()) {
        error.clear();
        for (const std::string& line : _errors) {
            error += (error.empty() ? "" : "\n") + line;
        }
        return false;
    }
    return true;
}

} // namespace Platform
