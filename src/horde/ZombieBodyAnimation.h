#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Animator;
class Transform;
} // namespace Platform

namespace Quorvane {

// The zombie's clips, played on its box limbs from the state its animator is in: "Idle" sways
// with the arms held out, "Run" swings arms and legs against each other, "Jump" tucks the legs,
// "Charge" throws the arms up for the leap; with the animator asleep the body stands still. Each body starts
// at its own point of the cycle, taken from where it stands, so a crowd does not march in step.
class ZombieBodyAnimation final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // Seconds of game time into the current cycle, for tests.
    float Phase() const { return _phase; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Pose(float armPitch, float armSwing, float legSwing, float lean, float bob);

    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::Transform> _torso;
    Platform::Ref<Platform::Transform> _leftArm;
    Platform::Ref<Platform::Transform> _rightArm;
    Platform::Ref<Platform::Transform> _leftLeg;
    Platform::Ref<Platform::Transform> _rightLeg;
    float _stride = 40.0f;   // degrees each way a leg swings at a run
    float _frequency = 2.4f; // steps per second
    float _phase = 0.0f;
    float _torsoHeight = 0.0f;
    bool _posed = false; // the still pose is set
};

} // namespace Quorvane
