/*
 * Holds its pieces still from Awake until a truck's collider enters the trigger, then boosts the
 * truck, fires the animation and frees the pieces. _truckTriggered is not cleared again, so this
 * happens once per instance.
 */
#include "truck/SpeedBoostView.h"

#include "platform/anim/Animator.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void SpeedBoostView::Fields(Platform::FieldVisitor& v) {
    v("_animator", _animator);
    v("_enableRigidbodies", _enableRigidbodies);
    v("_enableColliders", _enableColliders);
    v("_boost", _boost);
    v("_boostTime", _boostTime);
}

void SpeedBoostView::Awake() {
    SetPiecesLoose(false);
}

void SpeedBoostView::SetPiecesLoose(bool loose) {
    for (const Platform::Ref<Platform::Rigidbody>& body : _enableRigidbodies) {
        if (Platform::Rigidbody* target = body.Get()) {
            // A kinematic body ignores gravity and forces, so the pieces stay in place until they
            // are made loose.
            target->SetKinematic(!loose);
        }
    }
    ComponentExtensions::SetEnabled(_enableColliders, loose);
}

void SpeedBoostView::OnTriggerEnter(Platform::Collider& other) {
    if (_truckTriggered) {
        return;
    }
    // The truck's colliders sit on children of its root, where the TruckView is.
    const Platform::Transform* parent = other.GetTransform().Parent();
    // Only the direct parent is searched; a collider two levels below the TruckView does not
    // count.
    TruckView* truck = parent != nullptr ? parent->GetComponent<TruckView>() : nullptr;
    if (truck == nullptr) {
        return;
    }
    // Set only after a truck is found, so other objects that enter first do not use up the pickup.
    _truckTriggered = true;
    truck->Boost(_boost, _boostTime);
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetTrigger("Death");
    }
    SetPiecesLoose(true);
}

} // namespace Quorvane
