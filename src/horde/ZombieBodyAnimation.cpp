/*
 * Poses a body from code, following the name of the animator's current state. Start picks a phase
 * from the position and records the torso's rest height; LateUpdate advances the phase and picks
 * angles, and Pose applies them to the limbs.
 */
#include "horde/ZombieBodyAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <string_view>

namespace Quorvane {

namespace {
constexpr float TwoPi = 2.0f * Platform::Math::Pi;

// Replaces the limb's whole local rotation; a limb that is not set is skipped.
void Pitch(const Platform::Ref<Platform::Transform>& limb, float degrees) {
    if (Platform::Transform* transform = limb.Get()) {
        transform->SetLocalRotation(Platform::Math::Euler(degrees, 0.0f, 0.0f));
    }
}
} // namespace

void ZombieBodyAnimation::Fields(Platform::FieldVisitor& v) {
    v("_animator", _animator);
    v("_torso", _torso);
    v("_leftArm", _leftArm);
    v("_rightArm", _rightArm);
    v("_leftLeg", _leftLeg);
    v("_rightLeg", _rightLeg);
    v("_stride", _stride);
    v("_frequency", _frequency);
}

void ZombieBodyAnimation::Start() {
    const Platform::Vector3 at = GetTransform().Position();
    const float hash = std::sin(at.x * 12.9898f + at.z * 78.233f) * 43758.5453f;
    // The fractional part, from 0 up to 1, is scaled to one period: 0.6 at frequency 2.4 starts
    // 0.25 seconds into a cycle of about 0.417. The lower bound avoids division by zero.
    _phase = (hash - std::floor(hash)) / std::max(_frequency, 0.01f);
    if (const Platform::Transform* torso = _torso.Get()) {
        _torsoHeight = torso->LocalPosition().y;
    }
}

void ZombieBodyAnimation::LateUpdate() {
    const Platform::Animator* animator = _animator.Get();
    if (animator == nullptr || !animator->IsActiveAndEnabled() || !animator->HasCurrentState()) {
        // Asleep (far ahead of the truck) or dead: the body holds its pose, which costs nothing.
        if (!_posed) {
            _posed = true;
            Pose(-70.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        return;
    }
    // Lets the still pose be applied again the next time the animator sleeps.
    _posed = false;
    const std::string_view state = animator->CurrentStateName();
    const float period = 1.0f / std::max(_frequency, 0.01f);
    _phase = std::fmod(_phase + Platform::Time::DeltaTime(), period);
    const float wave = std::sin(_phase * _frequency * TwoPi);
    if (state == "Run") {
        // With stride 40 and wave 1 the arms are at -100 and -60 degrees and the legs at 40 and
        // -40, so each arm swings against the leg on its side.
        Pose(-80.0f, -0.5f * _stride * wave, _stride * wave, 12.0f, 0.05f * std::abs(wave));
    } else if (state == "Jump") {
        Pose(-120.0f, 0.0f, -35.0f, 5.0f, 0.0f);
    } else if (state == "Charge") {
        Pose(-160.0f, 0.0f, -50.0f, 25.0f, 0.0f);
    } else {
        // Any state name not matched above, not just "Idle", ends up here.
        Pose(-70.0f, 6.0f * wave, 0.0f, 3.0f * wave, 0.0f);
    }
}

void ZombieBodyAnimation::Pose(float armPitch, float armSwing, float legSwing, float lean, float bob) {
    Pitch(_leftArm, armPitch + armSwing);
    Pitch(_rightArm, armPitch - armSwing);
    Pitch(_leftLeg, legSwing);
    Pitch(_rightLeg, -legSwing);
    if (Platform::Transform* torso = _torso.Get()) {
        // Bob is added to the recorded rest height, so it does not build up from frame to frame.
        torso->SetLocalPosition(Platform::Vector3(0.0f, _torsoHeight + bob, 0.0f));
        torso->SetLocalRotation(Platform::Math::Euler(lean, 0.0f, 0.0f));
    }
}

} // namespace Quorvane
