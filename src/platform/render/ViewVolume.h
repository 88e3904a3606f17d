#pragma once

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

#include <array>

namespace Platform {

class Camera;

// What a camera sees once the world bend has moved the vertices. The vertex shader moves each
// world point p by (Up * bend + right * bendH) * BendScale * a^2, with a = max((p - eye) . forward, 0)
// the distance ahead along the camera's forward flattened onto the ground; the view's six planes
// then clip the moved points. Bounds are moved and grown the same way, so a box is dropped only
// when nothing in it can show, however far the bend carries it.
class ViewVolume {
public:
    // Metres of sink (or sideways shift) per unit of bend at one metre ahead, growing with the square.
    static constexpr float BendScale = 0.001f;
    // Metres the bend may move the middle of a coarse mesh's cell away from the straight line
    // between its corners, for the mesh to look as the finest one does (half a pixel at ~5 m).
    static constexpr float DetailTolerance = 0.005f;

    // The camera's view (its aspect as set) with the bend globals' values.
    ViewVolume(const Camera& camera, float bend, float bendH);

    const Matrix4x4& ViewProjection() const { return _viewProjection; }
    const Vector3& Eye() const { return _eye; }
    // The camera's forward flattened onto the ground (world forward when it looks straight down).
    const Vector3& BendForward() const { return _forward; }
    const Vector3& BendRight() const { return _right; }
    float Bend() const { return _bend; }
    float BendH() const { return _bendH; }

    // Whether anything of the world box (centre, half size) can show once bent.
    bool Sees(const Vector3& centre, const Vector3& extent) const;
    // The coarsest detail of the primitive whose cells the bend curves by at most DetailTolerance
    // across the world box (PrimitiveMesh::Finest for meshes without details).
    int Detail(PrimitiveType type, const Vector3& extent) const;

private:
    Matrix4x4 _viewProjection{1.0f};
    Vector3 _eye{0.0f};
    Vector3 _forward = Math::Forward;
    Vector3 _right = Math::Right;
    float _bend = 0.0f;
    float _bendH = 0.0f;
    Vector3 _shift{0.0f};             // where a unit of BendScale * a^2 moves a point
    std::array<Vector4, 6> _planes{}; // inside where dot(xyz, p) + w >= 0
};

} // namespace Platform
