#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Transform;
class WheelCollider;
} // namespace Platform

namespace Quorvane {

// Puts a drawn wheel where its wheel collider is, every frame: this object goes to the wheel's
// centre on the suspension, the wheel model takes its rotation (steer and spin). Keep it off the
// wheel collider's own object, which it would drag down the suspension.
class WheelView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    Platform::WheelCollider* WheelCollider() const;
    Platform::Transform* WheelModel() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // Designer.
    Platform::Ref<Platform::WheelCollider> _wheelCollider;
    Platform::Ref<Platform::Transform> _wheelModel;
};

} // namespace Quorvane
