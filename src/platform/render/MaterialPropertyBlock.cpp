/*
 * Stores a few property overrides in a fixed array whose first `_count` entries are in use, with
 * each id present at most once. Reads and writes both find their entry by the same linear search.
 * Entries keep the order in which they were first set.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/core/Log.h"

namespace Platform {

// Returns -1 for an invalid id or one that is not set.
int MaterialPropertyBlock::IndexOf(ShaderGlobals::Id id) const {
    if (id == ShaderGlobals::InvalidId) {
        return -1;
    }
    for (int i = 0; i < _count; ++i) {
        if (_entries[static_cast<std::size_t>(i)].id == id) {
            return i;
        }
    }
    return -1;
}

void MaterialPropertyBlock::SetVector(ShaderGlobals::Id id, const Vector4& value) {
    if (id == ShaderGlobals::InvalidId) {
        Log::Error("MaterialPropertyBlock: a property needs a name (use ShaderGlobals::PropertyToId)");
        return;
    }
    // Looking for the id before checking capacity lets a full block still change the values it
    // already holds.
    if (const int index = IndexOf(id); index >= 0) {
        _entries[static_cast<std::size_t>(index)].value = value;
        return;
    }
    if (_count == Capacity) {
        Log::ErrorFormat("MaterialPropertyBlock: no room for '{}', a block holds at most {} properties",
                         ShaderGlobals::NameOf(id), Capacity);
        return;
    }
    _entries[static_cast<std::size_t>(_count++)] = Entry{id, value};
}

// A missing property reads as zero, the same as one set to zero; TryGet tells them apart.
Vector4 MaterialPropertyBlock::GetVector(ShaderGlobals::Id id) const {
    const int index = IndexOf(id);
    return index >= 0 ? _entries[static_cast<std::size_t>(index)].value : Vector4(0.0f);
}

bool MaterialPropertyBlock::TryGet(ShaderGlobals::Id id, Vector4& value) const {
    const int index = IndexOf(id);
    // `value` is left untouched, so a caller can fill it with a default first.
    if (index < 0) {
        return false;
    }
    value = _entries[static_cast<std::size_t>(index)].value;
    return true;
}

} // namespace Platform
