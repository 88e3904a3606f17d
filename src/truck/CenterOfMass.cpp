/*
 * Finds the body in Awake and changes it in Start, so the lookup has run before its result is
 * used.
 */
#include "truck/CenterOfMass.h"

#include "platform/core/FieldVisitor.h"
#include "platform/physics/Rigidbody.h"
#include "truck/SiblingRigidbody.h"

namespace Quorvane {

void CenterOfMass::Fields(Platform::FieldVisitor& v) {
    v("_center", _center);
}

void CenterOfMass::Awake() {
    _rigidbody = SiblingRigidbody::Find(*this);
}

void CenterOfMass::Start() {
    if (Platform::Rigidbody* body = _rigidbody.Get()) {
        body->SetCenterOfMass(_center);
        body->WakeUp();
        // Read after WakeUp, so it reflects the body's state after the call.
        _awake = !body->IsSleeping();
    }
}

} // namespace Quorvane
