#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Platform {
class Animator;
class Collider;
class Rigidbody;
} // namespace Platform

namespace Quorvane {

// A speed-boost pickup on the road: the first time the truck drives through it the truck gets
// `_boost` for `_boostTime` seconds and the pickup falls apart (its pieces turn dynamic).
class SpeedBoostView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    bool TruckTriggered() const { return _truckTriggered; }

protected:
    // The pieces rest until the pickup is taken.
    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    void SetPiecesLoose(bool loose);

    Platform::Ref<Platform::Animator> _animator;
    std::vector<Platform::Ref<Platform::Rigidbody>> _enableRigidbodies;
    std::vector<Platform::Ref<Platform::Collider>> _enableColliders;
    float _boost = 20.0f;
    float _boostTime = 2.0f;

    bool _truckTriggered = false;
};

} // namespace Quorvane
