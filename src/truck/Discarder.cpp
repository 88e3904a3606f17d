/*
 * Answers a collision with one impulse at the first contact point. Bodies without a CarView are
 * pushed too, but a hit without a rigid body or contacts is ignored.
 */
#include "truck/Discarder.h"

#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "truck/CarView.h"

namespace Quorvane {

using Platform::Vector3;

void Discarder::Fields(Platform::FieldVisitor& v) {
    v("_forcePoint", _forcePoint);
    v("_bounceDirection", _bounceDirection);
    v("_bouncePower", _bouncePower);
}

void Discarder::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::Rigidbody* body = collision.rigidbody;
    if (body == nullptr || collision.contacts.empty()) {
        return;
    }
    if (CarView* car = body->GetGameObject().GetComponent<CarView>()) {
        car->SetEnabled(false);
    }
    const Vector3 contact = collision.GetContact(0).point;
    const Vector3 direction = GetTransform().TransformVector(_bounceDirection);
    const Platform::Transform* forcePoint = _forcePoint.Get();
    Vector3 away = contact - (forcePoint != nullptr ? forcePoint->Position() : GetTransform().Position());
    // Flattened before normalising, so height differences take nothing from the sideways push.
    away.y = 0.0f;
    away = Platform::Math::Normalized(away);
    // The power scales only the push away: direction (0, 5, 0), away (1, 0, 0) and power 10 give
    // (10, 5, 0).
    body->AddForceAtPosition(direction + away * _bouncePower, contact, Platform::ForceMode::Impulse);
}

} // namespace Quorvane
