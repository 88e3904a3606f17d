/*
 * Steers a vehicle toward its bait and drives it along the road with a force picked by speed band
 * and target gear. Each physics step first notifies the bait, then measures wheel contact, chooses
 * the steering angle and applies the force, with each part storing results that the next part and
 * the getters read. Awake prepares the body and the wheel list these steps rely on. The road
 * quantities are derived from the bait's path position, not from the vehicle's own transform.
 */
#include "truck/TruckView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "road/RoadPathService.h"
#include "truck/BaitView.h"
#include "truck/PlayerControls.h"
#include "truck/TruckController.h"
#include "truck/TruckExplosionController.h"
#include "util/Routines.h"

#include <algorithm>
#include <cmath>

namespace Quorvane {

using Platform::Vector2;
using Platform::Vector3;

// The checks run upwards, so each needs only its upper limit. With speed1 = 10 and speed2 = 20, a
// speed of 9.9 is Slow, 10 is Speed1 and 20 is Speed2. If speed2 is not above speed1, Speed1 is
// never returned.
TruckView::SpeedStatusType TruckView::ClassifySpeed(float forwardSpeed, float speed1, float speed2) {
    if (forwardSpeed < -StandstillSpeed) {
        return SpeedStatusType::Reverse;
    }
    if (forwardSpeed < StandstillSpeed) {
        return SpeedStatusType::Zero;
    }
    if (forwardSpeed < speed1) {
        return SpeedStatusType::Slow;
    }
    if (forwardSpeed < speed2) {
        return SpeedStatusType::Speed1;
    }
    return SpeedStatusType::Speed2;
}

void TruckView::Fields(Platform::FieldVisitor& v) {
    v("_hoodPoint", _hoodPoint);
    v("_bait", _bait);
    v("_controller", _controller);
    v("_exploder", _exploder);
    v("_steeringWheels", _steeringWheels);
    v("_otherWheels", _otherWheels);
    v("_activateOnWin", _activateOnWin);
    v("_activateOnLose", _activateOnLose);
}

void TruckView::Inject(Platform::Injector& in) {
    in(_roadSettings, _roadPathService);
}

void TruckView::Awake() {
    _rigidbody = GetComponent<Platform::Rigidbody>();
    if (!_rigidbody) {
        Platform::Log::WarningFormat("No {} find on {}", "Rigidbody", GetGameObject().Name());
    }
    // A missing bait is tolerated: UpdateSteering then chooses 0 and SplinePosition returns 0.
    if (BaitView* bait = _bait.Get()) {
        bait->SetController(_controller.Get());
    }
    CollectWheels();
}

void TruckView::CollectWheels() {
    _wheels.clear();
    const auto add = [this](const Platform::Ref<Platform::WheelCollider>& wheel) {
        // A wheel listed twice would weigh double in the ground share, and an empty entry would
        // lower it. A wheel that disappears later stays in the list and counts as off the ground.
        if (wheel && std::find(_wheels.begin(), _wheels.end(), wheel) == _wheels.end()) {
            _wheels.push_back(wheel);
        }
    };
    std::for_each(_steeringWheels.begin(), _steeringWheels.end(), add);
    std::for_each(_otherWheels.begin(), _otherWheels.end(), add);
}

void TruckView::FixedUpdate() {
    if (BaitView* bait = _bait.Get()) {
        bait->BeforePhysicsStep();
    }
    // The order matters: Drive scales its force by the ground share and derives its turn input
    // from the steering angle, so both must be fresh.
    UpdateGroundPercent();
    UpdateSteering();
    Drive();
}

void TruckView::UpdateGroundPercent() {
    // Avoids dividing by zero; a vehicle without wheels gets no drive or brake force.
    if (_wheels.empty()) {
        _groundPercent = 0.0f;
        return;
    }
    int grounded = 0;
    Platform::WheelHit hit;
    for (const Platform::Ref<Platform::WheelCollider>& wheel : _wheels) {
        const Platform::WheelCollider* collider = wheel.Get();
        if (collider != nullptr && collider->IsGrounded() && collider->GetGroundHit(hit)) {
            ++grounded;
        }
    }
    // The casts keep the fraction: 3 of 4 wheels give 0.75, where integer division would give 0.
    _groundPercent = static_cast<float>(grounded) / static_cast<float>(_wheels.size());
}

void TruckView::UpdateSteering() {
    if (!_steeringEnabled) {
        // The wheels keep whatever angle they had.
        _steeringAngle = 0.0f;
        return;
    }
    const TruckController* controller = _controller.Get();
    const BaitView* bait = _bait.Get();
    // Without a controller or a bait this 0 is still written to the steering wheels, which
    // straightens them.
    float angle = 0.0f;
    if (controller != nullptr && bait != nullptr) {
        const Vector3 forward = GetTransform().Forward();
        const Vector3 toBait = bait->Target() - HoodPosition();
        // From the bait direction to the heading, counter-clockwise in (x, z): positive when the
        // bait lies to the right.
        angle = Platform::Math::SignedAngle(Vector2(toBait.x, toBait.z), Vector2(forward.x, forward.z));
        const float limit = controller->MaxSteeringAngle();
        // Facing +z with the bait one unit ahead and one to the right, the angle is 45 and a limit
        // of 20 cuts it to 20. The clamp also keeps the turn input in Drive within -1..1.
        angle = Platform::Math::Clamp(angle, -limit, limit);
    }
    _steeringAngle = angle;
    for (const Platform::Ref<Platform::WheelCollider>& wheel : _steeringWheels) {
        if (Platform::WheelCollider* collider = wheel.Get()) {
            collider->SetSteerAngle(angle);
        }
    }
}

void TruckView::Drive() {
    const TruckController* controller = _controller.Get();
    Platform::Rigidbody* body = _rigidbody.Get();
    if (controller == nullptr || body == nullptr) {
        return;
    }
    const float maxSteering = controller->MaxSteeringAngle();
    // A maximum angle of 0 means no turn input, not a division by zero.
    const float turn = maxSteering != 0.0f ? _steeringAngle / maxSteering : 0.0f;

    const Vector3 velocity = body->Velocity();
    // Measured along the road, not along the heading: moving at 20 in a direction 60 degrees off
    // the road counts as 10, and moving back down the road is negative.
    const float forwardSpeed = glm::dot(SplineDirection(), velocity);
    _speedStatus = ClassifySpeed(forwardSpeed, controller->Speed1(), controller->Speed2());
    _truckSpeed = forwardSpeed;

    // A person at a keyboard or a pad brakes by holding a brake key or button.
    const bool playerBrake = BrakesForPlayer() && PlayerControls::BrakeHeld();
    // The held brake replaces the gear for this step only; _targetGears is untouched, so releasing
    // the key resumes the earlier gear.
    const GearsModeType target = playerBrake ? GearsModeType::Brake : _targetGears;
    float power = controller->Gears().Power(_speedStatus, target);
    // Neutral applies no force and leaves _breaking as it was, but the speed and band above are
    // already updated.
    if (target == GearsModeType::Neutral) {
        return;
    }
    // No drive force from wheels in the air.
    power *= _groundPercent;
    if (target == GearsModeType::Brake) {
        // The table's brake power is negative: against the motion.
        body->AddForce(power * Platform::Math::Normalized(velocity), Platform::ForceMode::Force);
        _breaking = true;
    } else {
        // In the vehicle's own axes. A power of 1000 with a turn of 0.5 adds 0.2 * 1000 * 0.5 =
        // 100 to the right. The absolute value keeps that push on the steering side when the power
        // is negative.
        body->AddRelativeForce(Vector3(0.2f * std::abs(power) * turn, 0.0f, power),
                               Platform::ForceMode::Force);
        // Compared after the ground scaling, so a vehicle with all wheels in the air also reports
        // breaking.
        _breaking = power < 0.5f;
    }
}

// Counters, not flags, let boosts overlap: after a 2 second and a 5 second boost started together,
// PositiveBoost stays true until the second ends. A boost of exactly 0 counts as negative.
void TruckView::Boost(float boost, float boostTime) {
    const bool positive = boost > 0.0f;
    ++(positive ? _positiveBoosts : _negativeBoosts);
    // The sign is captured by value so that the counter that was raised is the one lowered.
    StartRoutine(Routines::WaitRoutine(
        boostTime, [this, positive] { --(positive ? _positiveBoosts : _negativeBoosts); }));
}

void TruckView::Explode(float explosionForce, Services::FailReason failReason) {
    if (_finished) {
        return;
    }
    // Without an exploder the call has no effect.
    if (TruckExplosionController* exploder = _exploder.Get()) {
        exploder->Explode(explosionForce, failReason);
    }
}

TruckExplosionController* TruckView::Exploder() const {
    return _exploder.Get();
}

void TruckView::ActivateWinObjects() {
    for (const Platform::Ref<Platform::GameObject>& object : _activateOnWin) {
        if (Platform::GameObject* target = object.Get()) {
            target->SetActive(true);
        }
    }
}

void TruckView::ActivateLoseObjects() {
    for (const Platform::Ref<Platform::GameObject>& object : _activateOnLose) {
        if (Platform::GameObject* target = object.Get()) {
            target->SetActive(true);
        }
    }
}

Platform::Rigidbody* TruckView::GetRigidbody() const {
    return _rigidbody.Get();
}

BaitView* TruckView::Bait() const {
    return _bait.Get();
}

TruckController* TruckView::Controller() const {
    return _controller.Get();
}

float TruckView::Velocity() const {
    const Platform::Rigidbody* body = _rigidbody.Get();
    // Includes sideways and vertical motion, so it can exceed ForwardSpeed and is never negative.
    return body != nullptr ? Platform::Math::Magnitude(body->Velocity()) : 0.0f;
}

Vector3 TruckView::Direction() const {
    const Platform::Rigidbody* body = _rigidbody.Get();
    return body != nullptr ? Platform::Math::Normalized(body->Velocity()) : Platform::Math::Zero3;
}

float TruckView::SplinePosition() const {
    const BaitView* bait = _bait.Get();
    const TruckController* controller = _controller.Get();
    if (bait == nullptr || controller == nullptr) {
        return 0.0f;
    }
    // A bait at 105 with a bait distance of 5 puts the vehicle at 100, even if its body has
    // drifted from that point.
    return bait->SplinePosition() - controller->BaitDistance();
}

Services::Lane TruckView::Lane() const {
    const TruckController* controller = _controller.Get();
    return controller != nullptr ? controller->Lane() : Services::Lane::Passing;
}

Vector3 TruckView::SplineDirection() const {
    if (_roadPathService == nullptr) {
        return Platform::Math::Forward;
    }
    // Drive measures forward speed against this vector, so the speed band depends on the bait's
    // progress along the path.
    return Platform::Math::Normalized(_roadPathService->WorldLookVector(SplinePosition(), Lane()));
}

float TruckView::RealRoadLane() const {
    if (_roadPathService == nullptr || _roadSettings == nullptr) {
        return 0.0f;
    }
    // The place along the road comes from the bait, while the place across it comes from the real
    // hood position.
    return _roadPathService->RealRoadLane(SplinePosition(), Lane(), HoodPosition(),
                                          _roadSettings->RoadWidth());
}

float TruckView::Rotation() const {
    const float yaw = GetTransform().EulerAngles().y;
    // Maps 350 to -10 and leaves 180 as it is, given a yaw of 0..360.
    return yaw > 180.0f ? yaw - 360.0f : yaw;
}

Vector3 TruckView::HoodPosition() const {
    const Platform::Transform* hood = _hoodPoint.Get();
    // The root's position stands in when no hood point is set, so steering and the road lane still
    // work.
    return hood != nullptr ? hood->Position() : GetTransform().Position();
}

float TruckView::MaxSpeed() const {
    const TruckController* controller = _controller.Get();
    return controller != nullptr ? controller->Speed2() : 0.0f;
}

} // namespace Quorvane
