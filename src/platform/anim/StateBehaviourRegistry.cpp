/*
 * Keeps one process-wide list that ties a name to a C++ type and a factory. Register adds to it,
 * Create looks a name up and stamps it on the new object, and NameOf goes the other way, from type
 * to name. Entries are not removed, so views of their names stay valid.
 */
#include "platform/anim/StateBehaviourRegistry.h"

#include "platform/core/Log.h"

#include <deque>
#include <typeindex>

namespace Platform {

namespace {
struct Entry {
    std::string name;
    std::type_index type;
    StateBehaviourRegistry::Factory factory;
};

// Built on first use, so a registration that runs during static initialization finds the list
// ready whatever the order of the source files.
std::deque<Entry>& Entries() {
    static std::deque<Entry> entries; // a deque keeps names in place for NameOf
    return entries;
}

const Entry* FindByName(std::string_view name) {
    for (const Entry& entry : Entries()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}
} // namespace

bool StateBehaviourRegistry::Register(std::string_view name, const std::type_info& type, Factory factory) {
    if (name.empty() || factory == nullptr) {
        Log::Error("A state behaviour type needs a name and a factory to be registered");
        return false;
    }
    if (const Entry* existing = FindByName(name)) {
        // The factory passed now is ignored; the first one stays in use.
        if (existing->type == std::type_index(type)) {
            return true;
        }
        Log::ErrorFormat("State behaviour type name '{}' is already registered for another type", name);
        return false;
    }
    // Only names are checked for duplicates, so one type may hold several names; NameOf then
    // returns the earliest.
    Entries().push_back(Entry{std::string(name), std::type_index(type), factory});
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
    const Entry* entry = FindByName(name);
    if (entry == nullptr) {
        return nullptr;
    }
    std::unique_ptr<StateMachineBehaviour> behaviour = entry->factory();
    if (behaviour != nullptr) {
        // StateBehaviourEntry compares this name with the loaded type to decide whether it can
        // keep the object.
        behaviour->_typeName = entry->name;
    }
    return behaviour;
}

bool StateBehaviourRegistry::Contains(std::string_view name) {
    return FindByName(name) != nullptr;
}

std::string_view StateBehaviourRegistry::NameOf(const std::type_info& type) {
    for (const Entry& entry : Entries()) {
        if (entry.type == std::type_index(type)) {
            return entry.name;
        }
    }
    return {};
}

std::string StateBehaviourRegistry::Names() {
    std::string names;
    for (const Entry& entry : Entries()) {
        if (!names.empty()) {
            names += ", ";
        }
        names += entry.name;
    }
    return names;
}

} // namespace Platform
