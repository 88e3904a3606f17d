#include "platform/assets/ComponentRegistry.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace Platform {

namespace {

ComponentRegistry* g_current = nullptr;

// Components keep their type name as a string_view; the text must outlive every registry (tests
// throw theirs away while objects made from them may still be alive), so names live here for good.
std::string_view Intern(std::string_view name) {
    static std::unordered_set<std::string> pool;
    return *pool.emplace(name).first;
}

std::string TypeLabel(const std::type_info& type) {
    return RefType{&type, false, nullptr, nullptr}.Name();
}

// Edit distance with a cap, for suggestions only.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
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
    if (auto it = _entries.find(name); it != _entries.end()) {
        if (*it->second.type == type) {
            return true;
        }
        Log::ErrorFormat("Component type name '{}' is already registered for {}; {} cannot take it", name,
                         TypeLabel(*it->second.type), TypeLabel(type));
        return false;
    }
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
    const Entry* entry = FindByType(typeid(component));
    return entry != nullptr ? entry->name : std::string_view{};
}

std::string_view ComponentRegistry::Closest(std::string_view name) const {
    std::string_view best;
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 4) + 1;
    for (const auto& [key, entry] : _entries) {
        const std::size_t distance = Distance(name, entry.name);
        if (distance < bestDistance) {
            best = entry.name;
            bestDistance = distance;
        }
    }
    return best;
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
