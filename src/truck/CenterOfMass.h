#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace Platform {
class Rigidbody;
}

namespace Quorvane {

// Puts the rigid body's centre of mass at a designer point once, on start; a later reset (the
// explosion's) holds.
class CenterOfMass final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // In the body's local space.
    const Platform::Vector3& Center() const { return _center; }
    // Whether the body was awake once the centre was set.
    bool BodyAwake() const { return _awake; }

protected:
    void Awake() override;
    void Start() override;

private:
    // Designer.
    Platform::Vector3 _center{0.0f};

    bool _awake = false;
    Platform::Ref<Platform::Rigidbody> _rigidbody;
};

} // namespace Quorvane
