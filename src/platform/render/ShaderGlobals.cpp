/*
 * Maps names to floats in one process-wide list, where an id is simply the index of a slot. Slots
 * are appended but not removed or reordered, which is what keeps ids valid; the session reset
 * touches values alone. Setting by name creates a missing slot, while reading by name does not.
 */
#include "platform/render/ShaderGlobals.h"

#include "platform/core/Log.h"
#include "platform/core/SessionState.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Platform {

namespace {

struct Slot {
    std::uint32_t hash;
    std::string name;
    float value;
};

// A deque, so that adding a name never moves the others (NameOf hands out views of them).
std::deque<Slot>& Slots() {
    // Built on the first call, so static initialisers in other files can already use it.
    static std::deque<Slot> slots;
    return slots;
}

// FNV-1a: a cheap first comparison before the names themselves.
std::uint32_t HashName(std::string_view name) {
    std::uint32_t hash = 2166136261U;
    for (const char c : name) {
        // Without the cast, bytes above 127 would sign-extend where char is signed and hash
        // differently from platform to platform.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    return hash;
}

// Values only: ids handed out stay valid for the whole process.
[[maybe_unused]] const bool g_sessionReset =
    SessionState::Register("ShaderGlobals", &ShaderGlobals::ResetValues);

bool Valid(ShaderGlobals::Id id) {
    return id >= 0 && static_cast<std::size_t>(id) < Slots().size();
}

} // namespace

ShaderGlobals::Id ShaderGlobals::Find(std::string_view name) {
    const std::uint32_t hash = HashName(name);
    const std::deque<Slot>& slots = Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Different names can share a hash, so the name comparison decides.
        if (slots[i].hash == hash && slots[i].name == name) {
            return static_cast<Id>(i);
        }
    }
    return InvalidId;
}

ShaderGlobals::Id ShaderGlobals::PropertyToId(std::string_view name) {
    if (const Id id = Find(name); id != InvalidId) {
        return id;
    }
    std::deque<Slot>& slots = Slots();
    slots.push_back(Slot{HashName(name), std::string(name), 0.0f});
    return static_cast<Id>(slots.size() - 1);
}

void ShaderGlobals::SetGlobalFloat(std::string_view name, float value) {
    // PropertyToId returns an existing slot, so no Valid check is needed here.
    Slots()[static_cast<std::size_t>(PropertyToId(name))].value = value;
}

void ShaderGlobals::SetGlobalFloat(Id id, float value) {
    if (!Valid(id)) {
        Log::ErrorFormat(
            "ShaderGlobals: SetGlobalFloat with id {}, which no name was given (use PropertyToId)", id);
        return;
    }
    Slots()[static_cast<std::size_t>(id)].value = value;
}

float ShaderGlobals::GetGlobalFloat(std::string_view name) {
    // An unknown name becomes InvalidId, which the id overload reads as 0.
    return GetGlobalFloat(Find(name));
}

float ShaderGlobals::GetGlobalFloat(Id id) {
    return Valid(id) ? Slots()[static_cast<std::size_t>(id)].value : 0.0f;
}

int ShaderGlobals::Count() {
    return static_cast<int>(Slots().size());
}

std::string_view ShaderGlobals::NameOf(Id id) {
    return Valid(id) ? std::string_view(Slots()[static_cast<std::size_t>(id)].name) : std::string_view();
}

void ShaderGlobals::ResetValues() {
    for (Slot& slot : Slots()) {
        slot.value = 0.0f;
    }
}

} // namespace Platform
