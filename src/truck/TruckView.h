#pragma once

#include "core/FailReason.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/math/Math.h"
#include "road/Lane.h"
#include "road/RoadService.h"
#include "truck/TruckService.h"

#include <cstdint>
#include <vector>

namespace Platform {
class Rigidbody;
class WheelCollider;
} // namespace Platform

namespace Quorvane {

class BaitView;
class TruckController;
class TruckExplosionController;

namespace Services {
class RoadPathService;
}

// The vehicle on the truck's root object: a rigid body on wheel colliders that steers toward its
// bait and turns its target gear into forces through the controller's gear table, once per physics
// step. Also the place for the truck's road quantities, its boost counters and its win and lose
// objects. Traffic cars derive from it.
class TruckView : public Platform::Behaviour {
public:
    using Factory = Platform::ITemplateFactory<TruckView>;
    using SpeedStatusType = Services::TruckService::Settings::SpeedStatus;
    using GearsModeType = Services::TruckService::Settings::GearsMode;

    // Below this forward speed (and above its negative) the truck counts as standing.
    static constexpr float StandstillSpeed = 0.001f;

    // The band of a forward speed: Reverse below -StandstillSpeed, Zero up to StandstillSpeed, then
    // Slow, Speed1 from speed1 and Speed2 from speed2 on.
    static SpeedStatusType ClassifySpeed(float forwardSpeed, float speed1, float speed2);

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Target gear, read every physics step.
    GearsModeType TargetGears() const { return _targetGears; }
    void SetGears(GearsModeType mode) { _targetGears = mode; }
    // A finished truck never explodes.
    bool Finished() const { return _finished; }
    void SetFinished(bool finished) { _finished = finished; }
    bool SteeringEnabled() const { return _steeringEnabled; }
    void SetSteeringEnabled(bool enabled) { _steeringEnabled = enabled; }
    // Degrees chosen in the last physics step; positive steers right.
    float SteeringAngle() const { return _steeringAngle; }
    // Speed band of the last physics step.
    SpeedStatusType SpeedStatus() const { return _speedStatus; }
    // Braking, or driving with so little power that the brake lights should show.
    bool Breaking() const { return _breaking; }
    // Forward speed along the road in the last physics step.
    float ForwardSpeed() const { return _truckSpeed; }
    // Share of wheels on the ground in the last physics step, 0..1.
    float GroundPercent() const { return _groundPercent; }

    // Counts a boost (positive when boost > 0) for boostTime seconds of game time; no force.
    void Boost(float boost, float boostTime);
    bool PositiveBoost() const { return _positiveBoosts > 0; }
    bool NegativeBoost() const { return _negativeBoosts > 0; }

    // Starts this truck's explosion sequence (on _exploder) unless it has finished.
    void Explode(float explosionForce, Services::FailReason failReason);
    TruckExplosionController* Exploder() const;
    // Switch on, in order; nothing switches them off again.
    void ActivateWinObjects();
    void ActivateLoseObjects();

    // Length of the body's velocity.
    float Velocity() const;
    // The body's velocity, normalised (zero at rest).
    Platform::Vector3 Direction() const;
    // Position along the road path: the bait's minus the bait distance.
    float SplinePosition() const;
    Services::Lane Lane() const;
    // The road's forward direction at SplinePosition, normalised.
    Platform::Vector3 SplineDirection() const;
    // The hood across the road: -1 left edge, 0 centre line, 1 right edge; not clamped.
    float RealRoadLane() const;
    // Yaw of the transform, -180..180 degrees.
    float Rotation() const;
    Platform::Vector3 HoodPosition() const;
    // Nominal top speed; nothing in the game reads it.
    virtual float MaxSpeed() const;

    Platform::Rigidbody* GetRigidbody() const;
    BaitView* Bait() const;
    TruckController* Controller() const;
    const std::vector<Platform::Ref<Platform::WheelCollider>>& SteeringWheels() const {
        return _steeringWheels;
    }
    const std::vector<Platform::Ref<Platform::WheelCollider>>& OtherWheels() const { return _otherWheels; }

protected:
    void Awake() override;
    void FixedUpdate() override;

    // Whether the player's brake (Space, S, Down, a pad's B or trigger) brakes this vehicle.
    virtual bool BrakesForPlayer() const { return true; }
    // The drive step's parts, in the order FixedUpdate runs them.
    void UpdateGroundPercent();
    void UpdateSteering();
    void Drive();

private:
    // Steering wheels then the others, each once; built on creation.
    void CollectWheels();

    // Designer.
    Platform::Ref<Platform::Transform> _hoodPoint;
    Platform::Ref<BaitView> _bait;
    Platform::Ref<TruckController> _controller;
    Platform::Ref<TruckExplosionController> _exploder;
    std::vector<Platform::Ref<Platform::WheelCollider>> _steeringWheels;
    std::vector<Platform::Ref<Platform::WheelCollider>> _otherWheels;
    std::vector<Platform::Ref<Platform::GameObject>> _activateOnWin;
    std::vector<Platform::Ref<Platform::GameObject>> _activateOnLose;

    // Injected.
    const Services::RoadService::Settings* _roadSettings = nullptr;
    Services::RoadPathService* _roadPathService = nullptr;

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    std::vector<Platform::Ref<Platform::WheelCollider>> _wheels;
    bool _finished = false;
    float _steeringAngle = 0.0f;
    GearsModeType _targetGears = GearsModeType::Gears2;
    bool _steeringEnabled = true;
    SpeedStatusType _speedStatus = SpeedStatusType::Zero;
    bool _breaking = false;
    float _groundPercent = 0.0f;
    std::int32_t _positiveBoosts = 0;
    std::int32_t _negativeBoosts = 0;
    float _truckSpeed = 0.0f;
};

} // namespace Quorvane
