#include "platform/render/DrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// A tyre is about this share of its radius wide.
constexpr float WheelWidthPerRadius = 0.7f;

float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Turns the primitives' +y axis onto a capsule's axis.
Quaternion AxisRotation(CapsuleDirection direction) {
    switch (direction) {
    case CapsuleDirection::X:
        return Math::Euler(0.0f, 0.0f, 90.0f);
    case CapsuleDirection::Z:
        return Math::Euler(90.0f, 0.0f, 0.0f);
    case CapsuleDirection::Y:
        break;
    }
    return Math::Identity();
}

Vector3 AxisScale(CapsuleDirection direction, const Vector3& scale) {
    switch (direction) {
    case CapsuleDirection::X:
        return Vector3(scale.x, std::max(std::fabs(scale.y), std::fabs(scale.z)), 0.0f);
    case CapsuleDirection::Z:
        return Vector3(scale.z, std::max(std::fabs(scale.x), std::fabs(scale.y)), 0.0f);
    case CapsuleDirection::Y:
        break;
    }
    return Vector3(scale.y, std::max(std::fabs(scale.x), std::fabs(scale.z)), 0.0f);
}

} // namespace

void DrawList::SetLayerStyle(int layer, const LayerStyle& style) {
    if (layer >= 0 && layer < LayerCount) {
        _layers[static_cast<std::size_t>(layer)] = style;
    }
}

const LayerStyle& DrawList::GetLayerStyle(int layer) const {
    return _layers[static_cast<std::size_t>(std::clamp(layer, 0, LayerCount - 1))];
}

void DrawList::Collect(SceneManager& scenes) {
    _items.clear();
    _camera = nullptr;
    bool visitedPersistent = false;
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        Scene& scene = scenes.GetSceneAt(i);
        visitedPersistent = visitedPersistent || &scene == &scenes.DontDestroyOnLoadScene();
        for (GameObject* root : scene.RootObjects()) {
            Visit(*root);
        }
    }
    if (!visitedPersistent) {
        for (GameObject* root : scenes.DontDestroyOnLoadScene().RootObjects()) {
            Visit(*root);
        }
    }
}

void DrawList::Visit(GameObject& object) {
    if (!object.ActiveSelf() || object.IsDestroying()) {
        return;
    }
    bool hasMeshRenderer = false;
    const std::size_t count = object.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = object.GetComponentAt(i);
        if (component.IsDestroying()) {
            continue;
        }
        if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) {
            hasMeshRenderer = true;
            if (mesh->Enabled()) {
                Add(mesh->Mesh(), object.GetTransform().LocalToWorldMatrix(), mesh->Color());
            }
        } else if (_camera == nullptr) {
            if (auto* camera = dynamic_cast<Camera*>(&component)) {
                _camera = camera;
            }
        }
    }
    if (!hasMeshRenderer && GetLayerStyle(object.Layer()).visible) {
        for (std::size_t i = 0; i < count; ++i) {
            auto* collider = dynamic_cast<Collider*>(&object.GetComponentAt(i));
            if (collider != nullptr && !collider->IsDestroying() && collider->Enabled() &&
                !collider->IsTrigger()) {
                AddCollider(object, *collider);
            }
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        Visit(child->GetGameObject());
    }
}

void DrawList::AddCollider(const GameObject& object, const Collider& collider) {
    const Transform& transform = object.GetTransform();
    const LayerStyle& style = GetLayerStyle(object.Layer());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Matrix4x4 model =
            transform.LocalToWorldMatrix() * Math::TRS(box->Center(), Math::Identity(), box->Size());
        Add(PrimitiveType::Box, model, style.color, &style);
    } else if (const auto* wheel = dynamic_cast<const WheelCollider*>(&collider)) {
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        const float radius = wheel->Radius() * MaxAbs(transform.LossyScale());
        // The cylinder stands on y; a wheel's axle runs along its object's x.
        const Vector3 size(2.0f * radius, 0.5f * WheelWidthPerRadius * radius, 2.0f * radius);
        Add(PrimitiveType::Cylinder, Math::TRS(position, rotation * Math::Euler(0.0f, 0.0f, 90.0f), size),
            _wheelColor);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const Vector3 centre = Vector3(transform.LocalToWorldMatrix() * Vector4(sphere->Center(), 1.0f));
        const float diameter = 2.0f * sphere->Radius() * MaxAbs(transform.LossyScale());
        Add(PrimitiveType::Sphere, Math::TRS(centre, transform.Rotation(), Vector3(diameter)), style.color,
            &style);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const Vector3 centre = Vector3(transform.LocalToWorldMatrix() * Vector4(capsule->Center(), 1.0f));
        const Vector3 axisScale = AxisScale(capsule->Direction(), transform.LossyScale());
        const float radius = capsule->Radius() * axisScale.y;
        const float height = std::max(capsule->Height() * std::fabs(axisScale.x), 2.0f * radius);
        const Quaternion rotation = transform.Rotation() * AxisRotation(capsule->Direction());
        // The capsule mesh is 2 long with ends of radius 0.5: its middle stretches, its ends stay round
        // only for the usual proportions, which is all a stand-in needs.
        Add(PrimitiveType::Capsule,
            Math::TRS(centre, rotation, Vector3(2.0f * radius, 0.5f * height, 2.0f * radius)), style.color,
            &style);
    }
}

void DrawList::Add(PrimitiveType mesh, const Matrix4x4& model, const Vector4& color,
                   const LayerStyle* style) {
    DrawItem& item = _items.emplace_back();
    item.mesh = mesh;
    item.model = model;
    item.color = color;
    if (style != nullptr) {
        item.stripeColor = style->stripeColor;
        item.stripeWidth = style->stripeWidth;
    }
}

} // namespace Platform
