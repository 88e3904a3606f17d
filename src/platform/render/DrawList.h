#pragma once

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <span>
#include <vector>

namespace Platform {

class Camera;
class Collider;
class GameObject;
class SceneManager;

// One primitive to draw: its mesh, where (object to world, the primitive's own size included) and
// its colour. A stripe width above 0 alternates the colour with the stripe colour in diagonal bands.
struct DrawItem {
    PrimitiveType mesh = PrimitiveType::Box;
    Matrix4x4 model{1.0f};
    Vector4 color{1.0f};
    Vector4 stripeColor{1.0f};
    float stripeWidth = 0.0f;
};

// How colliders of a layer look while their object has no mesh renderer.
struct LayerStyle {
    bool visible = true;
    Vector4 color{0.85f, 0.85f, 0.85f, 1.0f};
    Vector4 stripeColor{1.0f};
    float stripeWidth = 0.0f;
};

// What one frame draws, gathered from every loaded scene: each enabled mesh renderer of an active
// object, and, for an active object without one, its colliders as stand-in primitives (a box of the
// box's size, a dark cylinder per wheel, spheres and capsules as they are) coloured by the
// object's layer, so scenes built only from physics shapes still read clearly. Triggers and
// triangle meshes are never drawn as stand-ins. The lists keep their memory between frames.
class DrawList {
public:
    static constexpr int LayerCount = 32;

    void SetLayerStyle(int layer, const LayerStyle& style);
    const LayerStyle& GetLayerStyle(int layer) const;
    const Vector4& WheelColor() const { return _wheelColor; }
    void SetWheelColor(const Vector4& color) { _wheelColor = color; }

    void Collect(SceneManager& scenes);
    std::span<const DrawItem> Items() const { return _items; }
    // The first camera on an active object, depth first through the scenes; null when none.
    Camera* GetCamera() const { return _camera; }

private:
    void Visit(GameObject& object);
    void AddCollider(const GameObject& object, const Collider& collider);
    void Add(PrimitiveType mesh, const Matrix4x4& model, const Vector4& color,
             const LayerStyle* style = nullptr);

    std::array<LayerStyle, LayerCount> _layers{};
    Vector4 _wheelColor{0.12f, 0.12f, 0.13f, 1.0f};
    std::vector<DrawItem> _items;
    Camera* _camera = nullptr;
};

} // namespace Platform
