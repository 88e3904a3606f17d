#pragma once

#include "platform/math/Math.h"
#include "platform/render/ShaderGlobals.h"

#include <array>
#include <string_view>

namespace Platform {

// Values that override a material's properties for one renderer (or one of its material slots)
// without touching the material: "_BaseColor" per finish sector, "_Dissolve" per wreck. Property
// ids are those of ShaderGlobals::PropertyToId. Fixed capacity, so setting values never allocates;
// a set beyond the capacity is refused with an error in the log.
class MaterialPropertyBlock {
public:
    static constexpr int Capacity = 8;

    void SetFloat(ShaderGlobals::Id id, float value) { SetVector(id, Vector4(value, 0.0f, 0.0f, 0.0f)); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderGlobals::PropertyToId(name), value); }
    void SetVector(ShaderGlobals::Id id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(ShaderGlobals::PropertyToId(name), value);
    }
    void SetColor(ShaderGlobals::Id id, const Vector4& value) { SetVector(id, value); }
    void SetColor(std::string_view name, const Vector4& value) { SetVector(name, value); }

    // 0 (or zero vectors) for properties the block does not hold.
    float GetFloat(ShaderGlobals::Id id) const { return GetVector(id).x; }
    float GetFloat(std::string_view name) const { return GetFloat(ShaderGlobals::Find(name)); }
    Vector4 GetVector(ShaderGlobals::Id id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(ShaderGlobals::Find(name)); }
    Vector4 GetColor(ShaderGlobals::Id id) const { return GetVector(id); }
    Vector4 GetColor(std::string_view name) const { return GetVector(name); }

    bool HasProperty(ShaderGlobals::Id id) const { return IndexOf(id) >= 0; }
    bool HasProperty(std::string_view name) const { return HasProperty(ShaderGlobals::Find(name)); }
    // The value when the block holds the property; `value` untouched otherwise.
    bool TryGet(ShaderGlobals::Id id, Vector4& value) const;

    bool IsEmpty() const { return _count == 0; }
    int Count() const { return _count; }
    void Clear() { _count = 0; }

private:
    int IndexOf(ShaderGlobals::Id id) const;

    struct Entry {
        ShaderGlobals::Id id = ShaderGlobals::InvalidId;
        Vector4 value{0.0f};
    };
    std::array<Entry, Capacity> _entries{};
    int _count = 0;
};

} // namespace Platform
