#pragma once

#include "platform/render/ShaderPropertyStore.h"

namespace Platform {

// Values that override a material's properties for one renderer (or one of its material slots)
// without touching the material: "_BaseColor" per finish sector, "_Dissolve" per wreck. Property
// ids are those of ShaderGlobals::PropertyToId. Fixed capacity, so setting values never allocates;
// a set beyond the capacity is refused with an error in the log.
class MaterialPropertyBlock final : public ShaderPropertyStore<8> {
public:
    static constexpr int Capacity = 8;

    using ShaderPropertyStore::Clear;
};

} // namespace Platform
