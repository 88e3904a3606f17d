#pragma once

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class Camera;
class Collider;
class GameObject;
class LineRenderer;
class MeshCollider;
class ParticleSystem;
class SceneManager;
class ViewVolume;

// What a material and a property block make of one draw: the values the shaders read.
struct DrawLook {
    MaterialShader shader = MaterialShader::Lit;
    int queue = Material::OpaqueQueue;
    Vector4 color{1.0f};       // "_BaseColor"
    Vector4 stripeColor{1.0f}; // "_StripeColor"
    float stripeWidth = 0.0f;  // "_StripeWidth"; 0 no stripes
    float dissolve = 0.0f;     // "_Dissolve"
    Vector4 offset{0.0f};      // "_Offset"; the Road shader: ("_LaneWidth", "_RoadWidth")

    // The Road shader's defaults: three 3 m lanes on an 8 m road, markings 15 cm wide.
    static constexpr float LaneWidth = 3.0f;
    static constexpr float RoadWidth = 8.0f;
    static constexpr float MarkingWidth = 0.15f;

    bool Transparent() const { return queue >= Material::TransparentQueue; }
    // The look of a material (null: the default lit white) tinted by `tint`, then the block's values.
    static DrawLook Of(const Material* material, const Vector4& tint, const MaterialPropertyBlock* block);
};

// Which triangle mesh a draw shows, for the renderer's cache of uploaded meshes: where the arrays
// live and how long they are, so an untouched mesh keeps its key from frame to frame, and a few
// sampled values, so arrays refilled in place (or a new mesh in freed memory) get a new key.
struct TriangleMeshKey {
    const Vector3* vertices = nullptr;
    std::size_t vertexCount = 0;
    const int* triangles = nullptr;
    std::size_t indexCount = 0;
    std::uint64_t sample = 0;

    bool operator==(const TriangleMeshKey&) const = default;
    std::size_t Hash() const;
    static TriangleMeshKey Of(std::span<const Vector3> vertices, std::span<const int> triangles);
};

// One thing to draw: a primitive, or (when `triangles` is not empty) a triangle mesh in the
// object's local space; where (object to world, the primitive's own size included) and how it
// looks. A stripe width above 0 alternates the colour with the stripe colour in diagonal bands.
struct DrawItem {
    PrimitiveType mesh = PrimitiveType::Box;
    std::span<const Vector3> vertices; // a mesh collider's, valid for the frame
    std::span<const int> triangles;    // three vertex indices each; indices out of range are skipped
    TriangleMeshKey meshKey;
    Matrix4x4 model{1.0f};
    DrawLook look;
    Vector3 centre{0.0f};               // a world box around what the item draws: its middle
    Vector3 extent{0.0f};               // and half its size
    int detail = PrimitiveMesh::Finest; // of a primitive, picked for the view by Cull
    float depth = 0.0f;                 // squared distance to the camera, for sorting
    std::uint32_t order = 0;            // place in the scenes, which breaks ties in the draw order

    // Whether two items draw the same triangles (a primitive at one detail, or one mesh).
    bool SameMesh(const DrawItem& other) const {
        return triangles.empty() == other.triangles.empty() &&
               (triangles.empty() ? mesh == other.mesh && detail == other.detail : meshKey == other.meshKey);
    }
};

// How colliders of a layer look while their object has no mesh renderer.
struct LayerStyle {
    bool visible = true;
    Vector4 color{0.85f, 0.85f, 0.85f, 1.0f};
    Vector4 stripeColor{1.0f};
    float stripeWidth = 0.0f;
};

// What one frame draws, gathered from every loaded scene: each enabled mesh renderer of an active
// object (once per material slot), and, for an active object without one, its colliders as
// stand-in primitives (a box of the box's size, a dark cylinder per wheel, spheres and capsules as
// they are, a mesh collider's own triangles) coloured by the object's layer, so scenes built only
// from physics shapes still read clearly. Triggers are never drawn as stand-ins. Enabled line renderers and
// particle systems are listed too. The lists keep their memory between frames.
class DrawList {
public:
    static constexpr int LayerCount = 32;

    void SetLayerStyle(int layer, const LayerStyle& style);
    const LayerStyle& GetLayerStyle(int layer) const;
    const Vector4& WheelColor() const { return _wheelColor; }
    void SetWheelColor(const Vector4& color) { _wheelColor = color; }

    void Collect(SceneManager& scenes);
    std::span<const DrawItem> Items() const { return _items; }
    std::span<LineRenderer* const> Lines() const { return _lines; }
    std::span<ParticleSystem* const> ParticleSystems() const { return _particles; }
    // The first camera on an active object, depth first through the scenes; null when none.
    Camera* GetCamera() const { return _camera; }

    // Drops the items the view cannot show, however the bend moves them. Keeps the list's memory.
    void Cull(const ViewVolume& view);
    // Picks each primitive's detail: the coarsest the view's bend still curves as the finest does.
    void PickDetails(const ViewVolume& view);
    // Opaque items first, by queue, shader and mesh, so runs of one mesh can be drawn at once; then
    // transparent ones from far to near. Ties keep scene order.
    void Sort(const Vector3& eye);

private:
    void Visit(GameObject& object);
    void AddRenderer(const GameObject& object, const MeshRenderer& renderer, const Matrix4x4& model);
    // Makes the item draw the collider's triangles, with a world box around them.
    static void SetTriangles(DrawItem& item, const MeshCollider& mesh);
    void AddCollider(const GameObject& object, const Collider& collider);
    void Add(PrimitiveType mesh, const Matrix4x4& model, const Vector4& color,
             const LayerStyle* style = nullptr);
    DrawItem& AddPrimitive(PrimitiveType mesh, const Matrix4x4& model);

    std::array<LayerStyle, LayerCount> _layers{};
    Vector4 _wheelColor{0.12f, 0.12f, 0.13f, 1.0f};
    std::vector<DrawItem> _items;
    std::vector<LineRenderer*> _lines;
    std::vector<ParticleSystem*> _particles;
    Camera* _camera = nullptr;
};

} // namespace Platform
