#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Rigidbody;
class Transform;
} // namespace Platform

namespace Quorvane {

// Keeps the rigid body's centre of mass on a marker, every physics step, wherever the marker moves.
// It re-applies the marker each step, so a reset of the centre (the explosion's) holds only once this
// component is switched off.
class ModifyCenterOfMass final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    // Designer.
    Platform::Ref<Platform::Transform> _centerOfMass;

    Platform::Ref<Platform::Rigidbody> _rigidbody;
};

} // namespace Quorvane
