#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// A sphere of `_radius` around the centre; the largest axis of the object's scale scales it.
class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    float ScaledRadius(const Vector3& scale) const;

    float _radius = 0.5f;
};

} // namespace Platform
