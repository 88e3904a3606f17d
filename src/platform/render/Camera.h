#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/math/Math.h"

namespace Platform {

// A perspective view from its object's pose, looking along the object's +z with +y up. The field
// of view is vertical, in degrees; the aspect is viewport width over height (portrait 9:16 until
// the window says otherwise).
class Camera final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_fieldOfView", _fieldOfView);
        v("_nearClipPlane", _nearClipPlane);
        v("_farClipPlane", _farClipPlane);
        v("_aspect", _aspect);
    }

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    float Aspect() const { return _aspect; }
    // Width over height; the renderer sets it from the viewport it draws into.
    void SetAspect(float aspect) { _aspect = aspect; }
    void SetAspect(int width, int height);

    // World to camera space (left-handed, +z ahead of the camera); scale of the object is ignored.
    Matrix4x4 WorldToCameraMatrix() const;
    // Left-handed perspective to OpenGL clip space (depth -1 at the near plane, +1 at the far one).
    Matrix4x4 ProjectionMatrix() const;

    // (x, y) from (0, 0) at the bottom left of the view to (1, 1) at the top right; z is the
    // distance ahead of the camera in world units (negative behind it, where x and y mirror).
    // A point in the camera's own plane gives the view centre with z 0.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _aspect = 9.0f / 16.0f;
};

} // namespace Platform
