#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <vector>

namespace Platform {
class Collider;
class Rigidbody;
class Transform;
} // namespace Platform

namespace Quorvane {

// A body's physics bones: held kinematic with their colliders off until Activate hands the body
// to physics with a push away from the killer.
class RagDollController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void Activate(int layer, const Platform::Vector3& velocity, const Platform::Vector3& explDir);
    // World position of the main bone (of this object without one).
    Platform::Vector3 Position() const;

    std::size_t RigidbodyCount() const { return _rigidbodies.size(); }

    // Finds the bones and their colliders once, while the ragdoll still sleeps inactive: called when
    // its zombie starts, so that a death allocates nothing to wake it.
    void CollectParts();

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Transform> _body;
    float _explosionForce = 50.0f;
    float _explosionDistance = 1.0f;
    float _explosionRadius = 5.0f;

    std::vector<Platform::Ref<Platform::Rigidbody>> _rigidbodies;
    std::vector<Platform::Ref<Platform::Collider>> _colliders;
    bool _collected = false;
};

} // namespace Quorvane
