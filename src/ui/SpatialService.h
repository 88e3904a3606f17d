#pragma once

#include "platform/assets/Instantiate.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "util/SmoothValue.h"

#include <cstddef>
#include <vector>

namespace Platform {
class Camera;
class RectTransform;
} // namespace Platform

namespace Quorvane::Services {

// Screen-space markers that follow objects of the 3D world. Keeps the UI copies of marker templates
// in one container and moves each moving copy, smoothed, to its source's place on screen; every
// copy dies within a frame of its source.
//
// Positions are in the container's units: the viewport scaled to the reference width
// `_targetResolution.x`, the height following the screen's aspect. A container inside a canvas
// uses its own size instead, which is the same on a screen the canvas matches by width and right
// on one it fits by height (a landscape window).
class SpatialService final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // Copies the template under the container and registers the copy with its source. A static
    // copy fills the container and is never moved; a moving one is placed from the container's
    // lower-left corner.
    template <class T>
    T& Create(const T& templ, Platform::Transform& source, bool isStatic) {
        T& copy = Platform::Instantiate(templ, ContainerTransform());
        Register(copy, source, isStatic);
        return copy;
    }

    // The camera of the current camera rig; null when there is none.
    Platform::Camera* Camera() const;

    std::size_t MovingCount() const { return _instances.size(); }
    std::size_t StaticCount() const { return _staticInstances.size(); }

protected:
    void Start() override;
    void Update() override;

private:
    class SpatialItem {
    public:
        SpatialItem(Platform::Component& item, Platform::Transform& source);

        // A hidden copy jumps there, a visible one glides.
        void SetPosition(float x, float y);
        void Update(float deltaTime);

        Platform::Ref<Platform::Component> Item;
        Platform::Ref<Platform::Transform> Source;

    private:
        Platform::Ref<Platform::RectTransform> _itemRectTransform;
        SmoothValue _positionX{0.0f, 0.0f};
        SmoothValue _positionY{0.0f, 0.0f};
    };

    Platform::Transform* ContainerTransform();
    void Register(Platform::Component& copy, Platform::Transform& source, bool isStatic);
    // Removes the items whose source is gone and destroys their copies.
    static void RemoveDead(std::vector<SpatialItem>& items);

    Platform::Ref<Platform::RectTransform> _root;
    // Whether the container hangs in a canvas, whose units it then measures itself in.
    bool _rootInCanvas = false;
    Platform::Vector2 _targetResolution{1080.0f, 1920.0f};

    std::vector<SpatialItem> _instances;
    std::vector<SpatialItem> _staticInstances;
    // Draw order scratch, reused every frame: squared distance and index into _instances.
    struct Order {
        float distanceSquared;
        std::size_t index;
    };
    std::vector<Order> _order;
};

} // namespace Quorvane::Services
