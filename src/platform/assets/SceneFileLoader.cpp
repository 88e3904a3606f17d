/*
 * Builds game objects and their components from a JSON document, then connects the references
 * between them. Build parses the text and walks the object tree, while component readers queue
 * references and field rules in _references and _checks. ResolveReferences works through those
 * queues afterwards, because a reference may name an object that comes later in the file. Validate
 * then calls OnValidate on the built components. ReadRecord does parsing, reading and resolving in
 * one call for a single record. Problems collect in _errors, so one pass can report many of them.
 */
#include "platform/assets/SceneFileLoader.h"

#include "platform/assets/AssetKinds.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/assets/JsonPath.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <array>
#include <fmt/format.h>
#include <optional>

namespace Platform {

namespace {

// The members of an object and of its transform, read with the same reader as component fields
// so that their type errors read the same.
struct TransformData {
    Vector3 position{0.0f};
    Quaternion rotation = Math::Identity();
    // Kept apart from rotation because it is in another form; BuildObject converts it, and only
    // when the file has an "euler" member.
    Vector3 euler{0.0f};
    Vector3 scale{1.0f};
    void Fields(FieldVisitor& v) {
        v("position", position);
        v("rotation", rotation);
        v("euler", euler);
        v("scale", scale);
    }
};

// The initial values are what an object gets for members it leaves out, so an empty {} becomes an
// active "GameObject" on layer 0 with the default transform.
struct ObjectData {
    std::string name = "GameObject";
    std::string id;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    TransformData transform;
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("id", id);
        v("tag", tag);
        v("layer", layer);
        v("active", active);
        v("transform", transform);
    }
};

constexpr std::size_t MaxReportedErrors = 20;

} // namespace

SceneFileLoader::SceneFileLoader(std::string file, const ComponentRegistry& registry,
                                 TemplateLoader templates)
    : _file(std::move(file)), _registry(registry), _templates(std::move(templates)) {}

// Passes the outcome through and, on failure, replaces the caller's error text with the collected
// messages, one a line. At most MaxReportedErrors are listed: with 23 errors the text has 20
// messages and a last line saying "... and 3 more errors". On success the caller's string is left
// as it was.
bool SceneFileLoader::Reported(bool ok, std::string& error) const {
    if (ok) {
        return true;
    }
    error.clear();
    for (std::size_t i = 0; i < _errors.size() && i < MaxReportedErrors; ++i) {
        if (i > 0) {
            error.push_back('\n');
        }
        error.append(_errors[i]);
    }
    if (_errors.size() > MaxReportedErrors) {
        error.append(fmt::format("\n{}: ... and {} more errors", _file, _errors.size() - MaxReportedErrors));
    }
    return false;
}

bool SceneFileLoader::Build(std::string_view text, Scene& scene, bool singleRoot, std::string& error) {
    return Reported(BuildRoots(text, scene, singleRoot), error);
}

bool SceneFileLoader::ResolveReferences(std::string& error) {
    return Reported(ResolvePending(), error);
}

bool SceneFileLoader::ReadRecord(std::string_view text, const std::function<void(FieldVisitor&)>& fields,
                                 std::string& error) {
    return Reported(ReadRecordFields(text, fields), error);
}

void SceneFileLoader::Fail(std::string_view path, std::string_view problem) {
    _errors.push_back(JsonPath::Describe(_file, path, problem));
}

void SceneFileLoader::Warn(std::string_view path, std::string_view problem) const {
    Log::Warning(JsonPath::Describe(_file, path, problem));
}

// The parser's message is recorded with an empty path, so it reads "file: problem". On failure the
// caller's document is untouched.
bool SceneFileLoader::ParseDocument(std::string_view text, Json& document) {
    std::string error;
    std::optional<Json> parsed = JsonParse(text, error);
    if (!parsed) {
        Fail("", error);
        return false;
    }
    document = std::move(*parsed);
    return true;
}

bool SceneFileLoader::BuildRoots(std::string_view text, Scene& scene, bool singleRoot) {
    Json document;
    if (!ParseDocument(text, document)) {
        return false;
    }
    if (!document.is_object()) {
        Fail("", "expected an object {\"objects\": [...]}, got " + JsonFieldReader::Describe(document));
        return false;
    }
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        Fail("/objects", objects == document.end()
                             ? std::string("missing: a scene or template file is {\"objects\": [...]}")
                             : "expected an array of objects, got " + JsonFieldReader::Describe(*objects));
        return false;
    }
    // A template stands for one object, which Resolve uses as the target of an "asset" reference,
    // so none or several roots are refused before anything is built.
    if (singleRoot && objects->size() != 1) {
        Fail("/objects",
             fmt::format("a template has exactly one root object, this file has {}", objects->size()));
        return false;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        // The returned pointer is ignored on purpose of the loop: an object that fails is reported
        // and its siblings are still built, and Ok() gives the final result.
        BuildObject((*objects)[i], JsonPath::Element("/objects", i), scene, nullptr, 0);
    }
    return Ok();
}

// Builds one object, then its components, then its children by recursion. It returns null only
// when the nesting or the JSON type is wrong; other errors are recorded and building goes on with
// defaults, so that the rest of the subtree is checked too.
GameObject* SceneFileLoader::BuildObject(const Json& json, const std::string& path, Scene& scene,
                                         Transform* parent, std::size_t depth) {
    // Roots have depth 0, so the deepest level accepted is MaxDepth - 1. The limit bounds the
    // recursion, whose depth is set by the file.
    if (depth >= MaxDepth) {
        Fail(path, fmt::format("objects are nested more than {} deep", MaxDepth));
        return nullptr;
    }
    if (!json.is_object()) {
        Fail(path, "expected an object, got " + JsonFieldReader::Describe(json));
        return nullptr;
    }
    ObjectData data;
    JsonFieldReader reader(json, _file, path, _errors);
    // These two are read further down by this method and BuildComponents; without this, Finish
    // would warn that they are unknown.
    reader.Allow({"components", "children"});
    data.Fields(reader);
    reader.Finish();
    // The JSON is consulted again because the data alone cannot tell an absent member from one
    // holding its default. When both forms are given it is an error and "rotation" is the one
    // kept.
    if (auto transform = json.find("transform"); transform != json.end() && transform->is_object()) {
        const std::string transformPath = JsonPath::Member(path, "transform");
        if (transform->contains("rotation") && transform->contains("euler")) {
            Fail(transformPath, "give either \"rotation\" or \"euler\", not both");
        } else if (transform->contains("euler")) {
            data.transform.rotation = Math::Euler(data.transform.euler);
        }
    }
    if (data.layer < 0 || data.layer > 31) {
        Fail(JsonPath::Member(path, "layer"), fmt::format("layer {} is outside 0..31", data.layer));
        // The error is already recorded; the reset keeps an out-of-range number from reaching
        // SetLayer.
        data.layer = 0;
    }

    GameObject& object = GameObject::Create(data.name, &scene);
    object.SetTag(data.tag);
    object.SetLayer(data.layer);
    object.SetActiveSelfSilently(data.active);
    Transform& transform = object.GetTransform();
    if (parent != nullptr) {
        transform.SetParent(parent, false);
    } else {
        // Only objects without a parent are listed. Resolve looks at this list to tell whether the
        // file has any objects to refer to.
        _roots.push_back(&object);
    }
    // Set after the parent is attached, so the file's local values are the ones that remain.
    transform.SetLocalPosition(data.transform.position);
    transform.SetLocalRotation(data.transform.rotation);
    transform.SetLocalScale(data.transform.scale);

    if (!data.id.empty()) {
        // A leading '#' is optional in the file: "#door" and "door" are both stored as "door",
        // which is also the form Resolve looks up after dropping the '#' of a reference.
        std::string id = data.id.front() == '#' ? data.id.substr(1) : data.id;
        const std::string idPath = JsonPath::Member(path, "id");
        // On a duplicate, emplace keeps the first entry, so the id goes on meaning the earlier
        // object and the message can name both places.
        if (auto [it, added] = _ids.emplace(id, IdEntry{&object, idPath}); !added) {
            Fail(idPath, fmt::format("duplicate id '{}' (also at {})", id, it->second.path));
        }
    }

    // Running this before the children puts a parent's components ahead of its descendants' in
    // _components, the order Validate follows.
    BuildComponents(json, path, object);

    if (auto children = json.find("children"); children != json.end()) {
        const std::string childrenPath = JsonPath::Member(path, "children");
        if (!children->is_array()) {
            Fail(childrenPath, "expected an array of objects, got " + JsonFieldReader::Describe(*children));
        } else {
            for (std::size_t i = 0; i < children->size(); ++i) {
                BuildObject((*children)[i], JsonPath::Element(childrenPath, i), scene, &transform, depth + 1);
            }
        }
    }
    return &object;
}

// Adds the components in file order. A missing "components" member is allowed, and a faulty entry
// is reported and skipped so that the others are still read.
void SceneFileLoader::BuildComponents(const Json& json, const std::string& path, GameObject& object) {
    auto components = json.find("components");
    if (components == json.end()) {
        return;
    }
    const std::string componentsPath = JsonPath::Member(path, "components");
    if (!components->is_array()) {
        Fail(componentsPath,
             "expected an array of components, got " + JsonFieldReader::Describe(*components));
        return;
    }
    for (std::size_t i = 0; i < components->size(); ++i) {
        const Json& entry = (*components)[i];
        const std::string entryPath = JsonPath::Element(componentsPath, i);
        if (!entry.is_object()) {
            Fail(entryPath,
                 "expected a component {\"type\": \"Name\", ...}, got " + JsonFieldReader::Describe(entry));
            continue;
        }
        auto type = entry.find("type");
        const std::string typePath = JsonPath::Member(entryPath, "type");
        if (type == entry.end() || !type->is_string()) {
            Fail(typePath, type == entry.end()
                               ? std::string("missing: every component names its \"type\"")
                               : "expected a type name, got " + JsonFieldReader::Describe(*type));
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        // The transform belongs to every object from its creation and was filled by BuildObject,
        // so it is turned away before the registry is asked.
        if (typeName == "Transform") {
            Fail(typePath, "the transform is the object's \"transform\" member, not a component");
            continue;
        }
        std::unique_ptr<Component> created = _registry.Create(typeName);
        if (created == nullptr) {
            const std::string_view closest = _registry.Closest(typeName);
            Fail(typePath, closest.empty() ? fmt::format("unknown component type '{}'", typeName)
                                           : fmt::format("unknown component type '{}' (did you mean '{}'?)",
                                                         typeName, closest));
            continue;
        }
        // Ownership moves to the object here; _components and the queued references only point at
        // the component, so it has to stay alive until they have been used.
        Component& component = object.AddComponent(std::move(created));
        _components.push_back(&component);
        // Handled here because "enabled" belongs to Behaviour and not to the component's own
        // fields. A value that is not a boolean is an error for any component, while a boolean on
        // a component that is not a Behaviour only gives a warning.
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            auto* behaviour = dynamic_cast<Behaviour*>(&component);
            if (!enabled->is_boolean()) {
                Fail(JsonPath::Member(entryPath, "enabled"),
                     "expected true or false, got " + JsonFieldReader::Describe(*enabled));
            } else if (behaviour == nullptr) {
                Warn(JsonPath::Member(entryPath, "enabled"),
                     fmt::format("'{}' cannot be disabled; ignored", typeName));
            } else {
                behaviour->SetEnabled(enabled->get<bool>());
            }
        }
        // All components share the two queues, so ResolvePending can treat the file as a whole.
        // The members read above are allowed so that Finish does not warn about them.
        JsonFieldReader fields(entry, _file, entryPath, _errors, &_references);
        fields.SetChecks(&_checks);
        fields.Allow({"type", "enabled"});
        component.Fields(fields);
        fields.Finish();
    }
}

// Splits at the first slash: "Truck/HoodPoint" looks for a root named "Truck" and hands
// "HoodPoint" to its transform's Find. Root names may repeat, so a root without the rest of the
// path does not end the search. A name alone gives the first root that has it.
GameObject* SceneFileLoader::FindByPath(const std::vector<GameObject*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots) {
        if (root->Name() != rootName) {
            continue;
        }
        if (rest.empty()) {
            return root;
        }
        if (Transform* found = root->GetTransform().Find(rest)) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

bool SceneFileLoader::ResolvePending() {
    // After a failed build, targets may be absent because of errors already reported, so resolving
    // would only add misleading ones.
    if (!Ok()) {
        return false;
    }
    for (const PendingReference& pending : _references) {
        // The result is ignored because a failure is already recorded, and the remaining
        // references are still tried.
        Resolve(pending);
    }
    _references.clear();
    // Rules see references resolved.
    JsonFieldReader::RunChecks(_file, _checks, _errors);
    // Both queues are emptied so that a later call does not process the same entries again.
    _checks.clear();
    return Ok();
}

// Works in two steps: find the target object by id, path or template, then pick the component of
// it that the field wants. Strings are fetched without checking their type, which relies on the
// reader having checked the reference's shape before queuing it. The slot is written only on
// success.
bool SceneFileLoader::Resolve(const PendingReference& pending) {
    const Json& value = pending.value;
    const std::string text = JsonDump(value, false);
    // Returns false so that a failing branch can report and leave in one statement.
    auto fail = [&](std::string_view problem) {
        Fail(pending.path, fmt::format("unresolved reference {}: {}", text, problem));
        return false;
    };

    GameObject* target = nullptr;
    if (auto ref = value.find("ref"); ref != value.end()) {
        const std::string& where = ref->get_ref<const std::string&>();
        if (where.front() == '#') {
            auto it = _ids.find(where.substr(1));
            if (it == _ids.end()) {
                return fail(fmt::format("no object in this file has the id '{}'", where.substr(1)));
            }
            target = it->second.object;
        } else {
            if (_roots.empty()) {
                return fail(
                    "this file has no objects to refer to; only {\"asset\": ...} references work here");
            }
            target = FindByPath(where);
            if (target == nullptr) {
                return fail("no object at that path in this file (paths start at a root object's name)");
            }
        }
    } else {
        const std::string& asset = value["asset"].get_ref<const std::string&>();
        std::string error;
        // The field's type decides what "asset" means. For a registered asset kind the loaded
        // object itself is the value, so naming a component is an error; for other types the
        // string names a template, whose object becomes the target.
        if (AssetKinds::Find(*pending.type->type) != nullptr) {
            if (value.contains("component")) {
                return fail(fmt::format("a {} asset has no components", pending.type->Name()));
            }
            // Without a loader the error stays empty, which selects the message that such assets
            // cannot be loaded here.
            Object* loaded = _assets ? _assets(asset, *pending.type, error) : nullptr;
            if (loaded == nullptr) {
                return fail(error.empty()
                                ? fmt::format("{} assets cannot be loaded here", pending.type->Name())
                                : error);
            }
            pending.slot->SetObject(loaded);
            return true;
        }
        target = _templates ? _templates(asset, error) : nullptr;
        if (target == nullptr) {
            return fail(error.empty() ? std::string("templates cannot be loaded here") : error);
        }
    }

    Object* found = nullptr;
    if (auto component = value.find("component"); component != value.end()) {
        const std::string& typeName = component->get_ref<const std::string&>();
        for (std::size_t i = 0; i < target->ComponentCount() && found == nullptr; ++i) {
            Component& candidate = target->GetComponentAt(i);
            // The component at index 0 also answers to "Transform", whatever name the registry
            // gives it. The first match ends the loop.
            if (_registry.NameOf(candidate) == typeName || (i == 0 && typeName == "Transform")) {
                found = &candidate;
            }
        }
        if (found == nullptr) {
            return fail(fmt::format("'{}' has no component '{}'", target->Name(), typeName));
        }
        // Matching the name is not enough: the component also has to fit the type of the field
        // that will hold it.
        if (!pending.type->accepts(found)) {
            return fail(
                fmt::format("the '{}' of '{}' is not a {}", typeName, target->Name(), pending.type->Name()));
        }
    } else {
        // With no component named, the field's type picks a fitting one from the target.
        found = pending.type->find(*target);
        if (found == nullptr) {
            return fail(
                fmt::format("'{}' has no component of type {}", target->Name(), pending.type->Name()));
        }
    }
    pending.slot->SetObject(found);
    return true;
}

// Visits components in the order they were built. It does not look at errors itself, so the caller
// decides whether the load got far enough for this.
void SceneFileLoader::Validate() {
    for (Component* component : _components) {
        component->OnValidate();
    }
}

bool SceneFileLoader::ReadRecordFields(std::string_view text,
                                       const std::function<void(FieldVisitor&)>& fields) {
    Json document;
    if (!ParseDocument(text, document)) {
        return false;
    }
    if (!document.is_object()) {
        Fail("", "expected an object, got " + JsonFieldReader::Describe(document));
        return false;
    }
    // The reader refers to the document without owning it, so the document is a local that lasts
    // until reading ends. The empty path makes field paths start at the root, as in "/speed".
    JsonFieldReader reader(document, _file, "", _errors, &_references);
    reader.SetChecks(&_checks);
    fields(reader);
    reader.Finish();
    if (!Ok()) {
        return false;
    }
    // No more objects are to come for a single record, so its references and rules are settled at
    // once.
    return ResolvePending();
}

} // namespace Platform
