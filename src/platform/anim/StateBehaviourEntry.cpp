/*
 * Reads or writes one behaviour record, with the type first because it decides which object
 * receives the remaining fields.
 */
#include "platform/anim/StateBehaviourEntry.h"

#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace Platform {

void StateBehaviourEntry::Visit(FieldVisitor& v, std::string_view owner) {
    v("type", type);
    // A behaviour that already has the loaded type is kept and its fields are read over it;
    // another type replaces the object.
    if (v.IsLoading() && (behaviour == nullptr || behaviour->TypeName() != type)) {
        behaviour = StateBehaviourRegistry::Create(type);
        if (behaviour == nullptr) {
            const std::string where = owner.empty() ? std::string() : std::string(owner) + ": ";
            if (type.empty()) {
                Log::ErrorFormat("{}a state behaviour has no \"type\"", where);
            } else {
                const std::string known = StateBehaviourRegistry::Names();
                Log::ErrorFormat("{}unknown state behaviour type '{}' (registered: {})", where, type,
                                 known.empty() ? "none" : known);
            }
            // The old behaviour is already gone here, but the type remains, and a later save
            // writes that alone.
            return;
        }
    }
    if (behaviour != nullptr) {
        behaviour->Fields(v);
    }
}

} // namespace Platform
