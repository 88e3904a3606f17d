#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// The built-in meshes, each centred on its object: a unit cube, a cylinder and a capsule of
// radius 0.5 and height 2 along y, a sphere of radius 0.5 and a 10 x 10 plane facing +y. Collider
// is no built-in mesh: the renderer draws the triangles of the MeshCollider on its own object (a
// road surface wears a material instead of its layer's stand-in colour).
enum class PrimitiveType { Box, Cylinder, Sphere, Plane, Capsule, Collider };

template <>
struct EnumInfo<PrimitiveType> {
    static constexpr std::array entries{EnumEntry{0, "Box"},     EnumEntry{1, "Cylinder"},
                                        EnumEntry{2, "Sphere"},  EnumEntry{3, "Plane"},
                                        EnumEntry{4, "Capsule"}, EnumEntry{5, "Collider"}};
};

// Draws one primitive mesh at its object's pose, once per material slot (`_materials`; no slots:
// the default flat-lit material). A slot left empty draws nothing. `_color` tints the slots'
// "_BaseColor" (white leaves it alone). `_material` is a look's name kept for game code that
// switches looks by name; drawing goes by the slots.
//
// GetMaterial hands out the renderer's own copy of a slot's material, made on the first call, so
// changing it ("_Dissolve") leaves every other renderer alone. Property blocks override values
// without any copy: one for the whole renderer and one per slot, the slot's winning.
class MeshRenderer final : public Behaviour {
public:
    void Fields(FieldVisitor& v) override {
        v("_mesh", _mesh);
        v("_materials", _materials);
        v("_material", _material);
        v("_color", _color);
    }

    PrimitiveType Mesh() const { return _mesh; }
    void SetMesh(PrimitiveType mesh) { _mesh = mesh; }
    const std::string& Material() const { return _material; }
    void SetMaterial(std::string material) { _material = std::move(material); }
    // Tint of "_BaseColor", linear RGBA 0..1.
    const Vector4& Color() const { return _color; }
    void SetColor(const Vector4& color) { _color = color; }

    // The slots as they are (a slot holds the renderer's own copy once GetMaterial made one).
    const std::vector<Ref<Platform::Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::span<Platform::Material* const> materials);
    int MaterialCount() const { return static_cast<int>(_materials.size()); }
    // Slot 0, or null without slots.
    Platform::Material* SharedMaterial() const;
    // Sets slot 0, making it when there are no slots.
    void SetSharedMaterial(Platform::Material* material);
    // The material a slot draws with now; null for an empty slot or an index out of range.
    Platform::Material* SlotMaterial(int index) const;

    // The renderer's own copy of slot 0 (of `index`), made from the shared material on the first call
    // and put into the slot. An empty slot gets a new default material; no slots: slot 0 is made.
    // Null only for an index out of range.
    Platform::Material* GetMaterial(int index = 0);
    bool HasOwnMaterial(int index = 0) const;

    // Copies `block` into the renderer: for every slot with -1, else for that slot only.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex = -1);
    // Copies the renderer's block (of a slot) into `block`; empty when none was set.
    void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex = -1) const;
    // For the renderer: null when no block applies.
    const MaterialPropertyBlock* PropertyBlock(int materialIndex) const;

private:
    PrimitiveType _mesh = PrimitiveType::Box;
    std::vector<Ref<Platform::Material>> _materials;
    std::string _material;
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};

    std::vector<std::unique_ptr<Platform::Material>> _own; // by slot, made by GetMaterial
    MaterialPropertyBlock _block;
    std::vector<MaterialPropertyBlock> _slotBlocks; // sized on the first block for a slot
};

} // namespace Platform
