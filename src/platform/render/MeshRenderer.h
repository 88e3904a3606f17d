#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/FieldVisitor.h"
#include "platform/math/Math.h"

#include <array>
#include <string>

namespace Platform {

// The built-in meshes, each centred on its object: a unit cube, a cylinder and a capsule of
// radius 0.5 and height 2 along y, a sphere of radius 0.5 and a 10 x 10 plane facing +y.
enum class PrimitiveType { Box, Cylinder, Sphere, Plane, Capsule };

template <>
struct EnumInfo<PrimitiveType> {
    static constexpr std::array entries{EnumEntry{0, "Box"}, EnumEntry{1, "Cylinder"}, EnumEntry{2, "Sphere"},
                                        EnumEntry{3, "Plane"}, EnumEntry{4, "Capsule"}};
};

// Draws one primitive mesh at its object's pose. `_material` names the material (empty: the
// default flat-lit one); `_color` is that material's "_BaseColor", which SetColor overrides per
// renderer like a property block without touching the shared material.
class MeshRenderer final : public Behaviour {
public:
    void Fields(FieldVisitor& v) override {
        v("_mesh", _mesh);
        v("_material", _material);
        v("_color", _color);
    }

    PrimitiveType Mesh() const { return _mesh; }
    void SetMesh(PrimitiveType mesh) { _mesh = mesh; }
    const std::string& Material() const { return _material; }
    void SetMaterial(std::string material) { _material = std::move(material); }
    // "_BaseColor", linear RGBA 0..1.
    const Vector4& Color() const { return _color; }
    void SetColor(const Vector4& color) { _color = color; }

private:
    PrimitiveType _mesh = PrimitiveType::Box;
    std::string _material;
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Platform
