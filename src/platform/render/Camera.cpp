/*
 * Derives the view and projection matrices from the transform and lens values, in a left-handed
 * space looking along +z. WorldToViewportPoint does the same projection by hand, sharing the field
 * of view and aspect limits so that both agree.
 */
#include "platform/render/Camera.h"

#include "platform/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

namespace {

// Guards the projection against degenerate designer values (a zero aspect or field of view).
constexpr float MinimumAspect = 1e-4f;
constexpr float MinimumFov = 1e-3f;

// The upper limit stays below 180 degrees, where the tangent of the half angle has no bound.
float SafeFov(float degrees) {
    return Math::Clamp(degrees, MinimumFov, 179.0f);
}

} // namespace

void Camera::SetAspect(int width, int height) {
    // A size without area, such as a minimised window's, keeps the last aspect.
    if (width > 0 && height > 0) {
        _aspect = static_cast<float>(width) / static_cast<float>(height);
    }
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // Unit scale keeps the object's own scale out of the view.
    const Matrix4x4 cameraToWorld = Math::TRS(transform.Position(), transform.Rotation(), Math::One3);
    return glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = _aspect > MinimumAspect ? _aspect : MinimumAspect;
    return glm::perspectiveLH_NO(SafeFov(_fieldOfView) * Math::Deg2Rad, aspect, _nearClipPlane,
                                 _farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& transform = GetTransform();
    const Vector3 local = Math::Inverse(transform.Rotation()) * (world - transform.Position());
    if (std::fabs(local.z) < Math::Epsilon) {
        return Vector3(0.5f, 0.5f, 0.0f);
    }
    const float halfHeight = std::tan(SafeFov(_fieldOfView) * 0.5f * Math::Deg2Rad);
    const float aspect = _aspect > MinimumAspect ? _aspect : MinimumAspect;
    // With a 90 degree field of view and aspect 1, local (1, 0, 2) gives 0.5, so viewport x is
    // 0.75.
    const float ndcX = local.x / (local.z * halfHeight * aspect);
    const float ndcY = local.y / (local.z * halfHeight);
    return Vector3(0.5f + 0.5f * ndcX, 0.5f + 0.5f * ndcY, local.z);
}

} // namespace Platform
