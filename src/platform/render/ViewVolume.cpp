#include "platform/render/ViewVolume.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

namespace Platform {

ViewVolume::ViewVolume(const Camera& camera, float bend, float bendH)
    : _viewProjection(camera.ProjectionMatrix() * camera.WorldToCameraMatrix()),
      _eye(camera.GetTransform().Position()), _bend(bend), _bendH(bendH) {
    Vector3 forward = camera.GetTransform().Forward();
    forward.y = 0.0f;
    _forward = glm::dot(forward, forward) > 1e-8f ? glm::normalize(forward) : Math::Forward;
    _right = glm::cross(Math::Up, _forward); // left-handed: up x forward is right
    _shift = Vector3(0.0f, _bend, 0.0f) + _right * _bendH;
    // The planes of clip space (-w <= x, y, z <= w) in world space: row 3 plus or minus rows 0-2.
    const Matrix4x4& m = _viewProjection;
    const auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int i = 0; i < 3; ++i) {
        _planes[static_cast<std::size_t>(2 * i)] = row(3) + row(i);
        _planes[static_cast<std::size_t>(2 * i + 1)] = row(3) - row(i);
    }
}

bool ViewVolume::Sees(const Vector3& centre, const Vector3& extent) const {
    // Every point of the box moves along _shift by BendScale * a^2 for an `a` between these two.
    const float middle = glm::dot(centre - _eye, _forward);
    const float spread = glm::dot(extent, glm::abs(_forward));
    const float nearest = std::max(middle - spread, 0.0f);
    const float farthest = std::max(middle + spread, 0.0f);
    const float low = BendScale * nearest * nearest;
    const float high = BendScale * farthest * farthest;
    // The box swept along that stretch of the shift, boxed again.
    const Vector3 c = centre + _shift * (0.5f * (low + high));
    const Vector3 e = extent + glm::abs(_shift) * (0.5f * (high - low));
    for (const Vector4& plane : _planes) {
        const Vector3 normal(plane);
        if (glm::dot(normal, c) + glm::dot(glm::abs(normal), e) + plane.w < 0.0f) {
            return false;
        }
    }
    return true;
}

int ViewVolume::Detail(PrimitiveType type, const Vector3& extent) const {
    if (PrimitiveMesh::Divisions(type, 0) == 0) {
        return PrimitiveMesh::Finest;
    }
    // A cell a metres deep along the forward strays from its straight corners by up to
    // BendScale * |shift| * a^2 / 4 (a parabola against its chord); the deepest cell is the box's
    // depth over the divisions.
    const float depth = 2.0f * glm::dot(extent, glm::abs(_forward));
    const float curve = BendScale * glm::length(_shift);
    for (int detail = 0; detail < PrimitiveMesh::Finest; ++detail) {
        const float cell = depth / static_cast<float>(PrimitiveMesh::Divisions(type, detail));
        if (0.25f * curve * cell * cell <= DetailTolerance) {
            return detail;
        }
    }
    return PrimitiveMesh::Finest;
}

} // namespace Platform
