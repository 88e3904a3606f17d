#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// A box of `_size` (full edge lengths, local space) around the centre.
class BoxCollider final : public Collider {
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 _size{1.0f};
};

} // namespace Platform
