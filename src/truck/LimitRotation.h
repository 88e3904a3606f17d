#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Rigidbody;
}

namespace Quorvane {

// Keeps the rigid body within _limitAngle of upright and of facing world forward (+z), every
// physics step: a tilt or a yaw past the limit turns the body back toward the identity rotation by
// the excess. When both are exceeded in one step the yaw correction wins.
class LimitRotation final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    float LimitAngle() const { return _limitAngle; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    // Designer, degrees.
    float _limitAngle = 0.0f;

    Platform::Ref<Platform::Rigidbody> _rigidbody;
};

} // namespace Quorvane
