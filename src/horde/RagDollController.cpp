/*
 * Switches a set of rigidbodies and colliders from rest to physics. CollectParts gathers them
 * once, Awake puts them to rest, and Activate wakes them with a shared velocity and one explosion
 * push.
 */
#include "horde/RagDollController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Quorvane {

void RagDollController::Fields(Platform::FieldVisitor& v) {
    v("_body", _body);
    v("_explosionForce", _explosionForce);
    v("_explosionDistance", _explosionDistance);
    v("_explosionRadius", _explosionRadius);
}

void RagDollController::CollectParts() {
    // Callers may gather the parts ahead of time; the later call from Awake then finds the flag
    // set and keeps the lists.
    if (_collected) {
        return;
    }
    _collected = true;
    std::vector<Platform::Rigidbody*> bodies;
    std::vector<Platform::Collider*> colliders;
    GetGameObject().GetComponentsInChildren(bodies, true);
    GetGameObject().GetComponentsInChildren(colliders, true);
    _rigidbodies.assign(bodies.begin(), bodies.end());
    _colliders.assign(colliders.begin(), colliders.end());
}

void RagDollController::Awake() {
    CollectParts();
    for (const Platform::Ref<Platform::Collider>& collider : _colliders) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
    for (const Platform::Ref<Platform::Rigidbody>& body : _rigidbodies) {
        if (body) {
            body->SetKinematic(true);
        }
    }
}

// This follows the bone rather than the root, because physics can carry the bones away from the
// object they hang under.
Platform::Vector3 RagDollController::Position() const {
    const Platform::Transform* body = _body.Get();
    return body != nullptr ? body->Position() : GetTransform().Position();
}

void RagDollController::Activate(int layer, const Platform::Vector3& velocity,
                                 const Platform::Vector3& explDir) {
    // Activation comes first because it may run Awake, which disables the colliders and makes the
    // bodies kinematic; the loops below then undo that.
    GetGameObject().SetActive(true);
    for (const Platform::Ref<Platform::Collider>& collider : _colliders) {
        if (collider) {
            collider->SetEnabled(true);
        }
    }
    for (const Platform::Ref<Platform::Rigidbody>& body : _rigidbodies) {
        if (!body) {
            continue;
        }
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->GetGameObject().SetLayer(layer);
        body->SetVelocity(velocity);
    }
    // Only the first body found is pushed. The blast centre lies along explDir from the main bone,
    // so the push goes the other way: with the bone at z 20, explDir (0, 0, 1) and distance 1, the
    // centre is at z 21 and the body is driven towards lower z.
    if (!_rigidbodies.empty() && _rigidbodies.front()) {
        _rigidbodies.front()->AddExplosionForce(_explosionForce, Position() + explDir * _explosionDistance,
                                                _explosionRadius, 0.0f, Platform::ForceMode::Force);
    }
}

} // namespace Quorvane
