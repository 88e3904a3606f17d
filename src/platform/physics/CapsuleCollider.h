#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/physics/Collider.h"

#include <array>

namespace Platform {

// The local axis a capsule lies along.
enum class CapsuleDirection { X, Y, Z };

template <>
struct EnumInfo<CapsuleDirection> {
    static constexpr std::array entries{EnumEntry{0, "X"}, EnumEntry{1, "Y"}, EnumEntry{2, "Z"}};
};

// A capsule around the centre: `_height` is the full length tip to tip along `_direction`
// (never less than the diameter), `_radius` the radius of its round ends.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    // Scaled radius and the length of the straight middle part.
    void Dimensions(const Vector3& scale, float& radius, float& cylinder) const;

    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace Platform
