/*
 * Stores the bindable operations in one list, in registration order, and searches it by name,
 * argument kind and component type.
 */
#include "platform/ui/MethodRegistry.h"

#include <algorithm>

namespace Platform {

MethodRegistry& MethodRegistry::Global() {
    static MethodRegistry registry;
    return registry;
}

void MethodRegistry::AddEntry(Entry entry) {
    for (Entry& existing : _entries) {
        if (existing.type == entry.type && existing.method == entry.method &&
            existing.argument == entry.argument) {
            // Replaced in place, so the entry keeps its position, which matters to Find.
            existing = std::move(entry);
            return;
        }
    }
    _entries.push_back(std::move(entry));
}

// The result points into _entries, so registering or unregistering may invalidate it.
const MethodRegistry::Entry* MethodRegistry::Find(const Component& target, std::string_view method,
                                                  PersistentArgument argument) const {
    const Entry* inherited = nullptr;
    for (const Entry& entry : _entries) {
        if (entry.method != method || entry.argument != argument) {
            continue;
        }
        if (entry.type == std::type_index(typeid(target))) {
            return &entry;
        }
        // Remembers the first base-type match but keeps searching, as an exact match may come
        // later. Among several base types the earliest registered wins, not the nearest.
        if (inherited == nullptr && entry.accepts(target)) {
            inherited = &entry;
        }
    }
    return inherited;
}

bool MethodRegistry::HasName(const Component& target, std::string_view method) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.method == method && e.accepts(target); });
}

} // namespace Platform
