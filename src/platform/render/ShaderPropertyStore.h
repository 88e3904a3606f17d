#pragma once

#include "platform/core/Log.h"
#include "platform/math/Math.h"
#include "platform/render/ShaderGlobals.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

// The named values a material or a property block holds for its shader, by ShaderGlobals ids:
// floats, vectors and colours share one slot type (a float is a vector with the value in x).
// Reading a property the store lacks gives 0, as an unset shader uniform would. With
// `Capacity` 0 the store grows when a new name is set; otherwise it holds at most `Capacity`
// values in place, never allocates, and refuses one more with an error in the log.
template <int Capacity>
class ShaderPropertyStore {
public:
    void SetFloat(ShaderGlobals::Id id, float value) { SetVector(id, Vector4(value, 0.0f, 0.0f, 0.0f)); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderGlobals::PropertyToId(name), value); }
    void SetVector(ShaderGlobals::Id id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(ShaderGlobals::PropertyToId(name), value);
    }
    void SetColor(ShaderGlobals::Id id, const Vector4& value) { SetVector(id, value); }
    void SetColor(std::string_view name, const Vector4& value) { SetVector(name, value); }

    float GetFloat(ShaderGlobals::Id id) const { return GetVector(id).x; }
    float GetFloat(std::string_view name) const { return GetFloat(ShaderGlobals::Find(name)); }
    Vector4 GetVector(ShaderGlobals::Id id) const {
        const int index = IndexOf(id);
        return index >= 0 ? _entries[static_cast<std::size_t>(index)].value : Vector4(0.0f);
    }
    Vector4 GetVector(std::string_view name) const { return GetVector(ShaderGlobals::Find(name)); }
    Vector4 GetColor(ShaderGlobals::Id id) const { return GetVector(id); }
    Vector4 GetColor(std::string_view name) const { return GetVector(name); }

    bool HasProperty(ShaderGlobals::Id id) const { return IndexOf(id) >= 0; }
    bool HasProperty(std::string_view name) const { return HasProperty(ShaderGlobals::Find(name)); }
    // The value when the store holds the property; `value` untouched otherwise.
    bool TryGet(ShaderGlobals::Id id, Vector4& value) const {
        const int index = IndexOf(id);
        if (index < 0) {
            return false;
        }
        value = _entries[static_cast<std::size_t>(index)].value;
        return true;
    }

    bool IsEmpty() const { return _count == 0; }
    int Count() const { return _count; }
    // Bumped by every change, so a renderer can tell its cached values are stale.
    unsigned Version() const { return _version; }

protected:
    void Clear() {
        if constexpr (Grows) {
            _entries.clear();
        }
        _count = 0;
        ++_version;
    }
    // For changes the owner makes beside the values (a material's shader).
    void Touch() { ++_version; }

private:
    struct ShaderProperty {
        ShaderGlobals::Id id = ShaderGlobals::InvalidId;
        Vector4 value{0.0f};
    };
    static constexpr bool Grows = Capacity == 0;
    using Entries = std::conditional_t<Grows, std::vector<ShaderProperty>,
                                       std::array<ShaderProperty, Grows ? 1 : Capacity>>;

    int IndexOf(ShaderGlobals::Id id) const {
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

    Entries _entries{};
    int _count = 0;
    unsigned _version = 0;
};

template <int Capacity>
void ShaderPropertyStore<Capacity>::SetVector(ShaderGlobals::Id id, const Vector4& value) {
    if (id == ShaderGlobals::InvalidId) {
        Log::Error("a shader property needs a name (use ShaderGlobals::PropertyToId)");
        return;
    }
    if (const int index = IndexOf(id); index >= 0) {
        _entries[static_cast<std::size_t>(index)].value = value;
        ++_version;
        return;
    }
    if constexpr (Grows) {
        _entries.push_back(ShaderProperty{id, value});
    } else {
        if (_count == Capacity) {
            Log::ErrorFormat("no room for shader property '{}': a property block holds at most {}",
                             ShaderGlobals::NameOf(id), Capacity);
            return;
        }
        _entries[static_cast<std::size_t>(_count)] = ShaderProperty{id, value};
    }
    ++_count;
    ++_version;
}

} // namespace Platform
