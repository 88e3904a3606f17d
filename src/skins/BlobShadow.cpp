#include "skins/BlobShadow.h"

#include "platform/core/FieldRules.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Quorvane {

namespace {
// The ray starts this far above the parent, so a parent sunk into a slope still finds its ground.
constexpr float RayStart = 1.0f;
constexpr float RayLength = 30.0f;
} // namespace

void BlobShadow::Fields(Platform::FieldVisitor& v) {
    v("_groundMask", _groundMask);
    v("_size", _size);
    v("_lift", _lift);
    v("_fadeHeight", _fadeHeight, Platform::Positive{});
}

Platform::MeshRenderer* BlobShadow::Renderer() {
    if (!_renderer) {
        _renderer = GetGameObject().GetComponent<Platform::MeshRenderer>();
    }
    return _renderer.Get();
}

bool BlobShadow::Place() {
    Platform::Transform& transform = GetTransform();
    const Platform::Transform* parent = transform.Parent();
    const Platform::Vector3 from = parent != nullptr ? parent->Position() : transform.Position();
    Platform::RaycastHit hit;
    Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    // Shadows fall on the static ground: the ray leaves the crowd of moving bodies around it alone.
    const bool found = physics != nullptr &&
                       physics->RaycastStatic(from + Platform::Math::Up * RayStart, Platform::Math::Down, hit,
                                              RayLength, static_cast<std::uint32_t>(_groundMask));
    const float above = found ? std::max(hit.distance - RayStart, 0.0f) : _fadeHeight;
    const bool shown = above < _fadeHeight;
    if (Platform::MeshRenderer* renderer = Renderer()) {
        renderer->SetEnabled(shown);
    }
    if (!shown) {
        return false;
    }
    const float yaw = parent != nullptr ? parent->EulerAngles().y : 0.0f;
    transform.SetPositionAndRotation(hit.point + Platform::Math::Up * _lift,
                                     Platform::Math::Euler(0.0f, yaw, 0.0f));
    const float shrink = 1.0f - 0.6f * (above / _fadeHeight);
    // The flat cylinder is 2 tall: 1 cm thick.
    transform.SetLocalScale(Platform::Vector3(_size.x * shrink, 0.005f, _size.y * shrink));
    return true;
}

} // namespace Quorvane
