/*
 * Holds a name-to-factory table for components, plus a global pointer that says which table is
 * current. A type is added once under a name; Create then looks the name up, runs the factory and
 * stamps the component with the stored name, which NameOf later reads back. Scope swaps the
 * current pointer and restores it, so scopes have to end in the reverse order of their creation.
 */
#include "platform/assets/ComponentRegistry.h"

#include "platform/assets/Spelling.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace Platform {

namespace {

// Null stands for Global(), so nothing has to be set up before the first call to Current(). It is
// one plain variable shared by all threads.
ComponentRegistry* g_current = nullptr;

// Components keep their type name as a string_view; the text must outlive every registry (tests
// throw theirs away while objects made from them may still be alive), so names live here for good.
std::string_view Intern(std::string_view name) {
    // The set's elements stay where they are when it rehashes, so views handed out earlier remain
    // valid as names are added. A name seen before returns the view of the existing text.
    static std::unordered_set<std::string> pool;
    return *pool.emplace(name).first;
}

// Builds a RefType just to borrow its naming, so that messages spell types the way reference
// fields do.
std::string TypeLabel(const std::type_info& type) {
    return RefType{&type, false, nullptr, nullptr}.Name();
}

} // namespace

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry& ComponentRegistry::Current() {
    return g_current != nullptr ? *g_current : Global();
}

ComponentRegistry::Scope::Scope(ComponentRegistry& registry) : _previous(g_current) {
    g_current = &registry;
}
ComponentRegistry::Scope::~Scope() {
    g_current = _previous;
}

bool ComponentRegistry::Add(std::string_view name, const std::type_info& type, Factory factory) {
    if (name.empty() || factory == nullptr) {
        Log::Error("A component type needs a name and a factory to be registered");
        return false;
    }
    if (name == "Transform") {
        Log::Error("'Transform' is reserved: every object has its transform already");
        return false;
    }
    // The same pair of name and type counts as success and keeps the first factory, so
    // registration code may run twice.
    if (auto it = _entries.find(name); it != _entries.end()) {
        if (*it->second.type == type) {
            return true;
        }
        Log::ErrorFormat("Component type name '{}' is already registered for {}; {} cannot take it", name,
                         TypeLabel(*it->second.type), TypeLabel(type));
        return false;
    }
    // The entry views the interned text, not the map's key: components carry this view on, and the
    // key dies with the registry.
    const std::string_view interned = Intern(name);
    _entries.emplace(std::string(interned), Entry{interned, &type, factory});
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const Entry* entry = Find(name);
    if (entry == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Component> component = entry->factory();
    component->SetTypeName(entry->name);
    return component;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = _entries.find(name);
    return it != _entries.end() ? &it->second : nullptr;
}

// A linear walk in name order: a type registered as both "Box" and "Crate" is reported as "Box".
const ComponentRegistry::Entry* ComponentRegistry::FindByType(const std::type_info& type) const {
    for (const auto& [name, entry] : _entries) {
        if (*entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
    if (!component.TypeName().empty()) {
        return component.TypeName();
    }
    // typeid on a reference to a polymorphic object gives the dynamic type, so a component held
    // through its base is still found under its own registration.
    const Entry* entry = FindByType(typeid(component));
    return entry != nullptr ? entry->name : std::string_view{};
}

std::string_view ComponentRegistry::Closest(std::string_view name) const {
    const std::vector<std::string_view> names = Names();
    return Spelling::Closest(name, names);
}

std::vector<std::string_view> ComponentRegistry::Names() const {
    std::vector<std::string_view> names;
    names.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace Platform
