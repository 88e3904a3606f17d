/*
 * Filters new collisions by the other collider's layer and spawns the effect at the contact
 * points.
 */
#include "truck/SparksController.h"

#include "platform/assets/Instantiate.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "util/LayerMaskExtensions.h"

namespace Quorvane {

void SparksController::Fields(Platform::FieldVisitor& v) {
    v("_sparksEffect", _sparksEffect);
    v("_collisionMask", _collisionMask);
}

void SparksController::OnCollisionEnter(const Platform::Collision& collision) {
    const Platform::GameObject* sparks = _sparksEffect.Get();
    // The order of the tests matters: the collider must be known to exist before its layer is
    // read.
    if (sparks == nullptr || collision.collider == nullptr ||
        !LayerMaskExtensions::IncludesLayer(_collisionMask, collision.collider->GetGameObject().Layer())) {
        return;
    }
    for (const Platform::ContactPoint& contact : collision.contacts) {
        // Each copy gets the identity rotation, so the effect does not turn with the surface it
        // appears on.
        Platform::Instantiate(*sparks, contact.point, Platform::Math::Identity());
    }
}

} // namespace Quorvane
