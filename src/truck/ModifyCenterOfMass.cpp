/*
 * Looks up the rigid body once, then writes the marker's position into it each physics step; a
 * missing body or marker leaves the step idle.
 */
#include "truck/ModifyCenterOfMass.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "truck/SiblingRigidbody.h"

namespace Quorvane {

void ModifyCenterOfMass::Fields(Platform::FieldVisitor& v) {
    v("_centerOfMass", _centerOfMass);
}

void ModifyCenterOfMass::Awake() {
    _rigidbody = SiblingRigidbody::Find(*this);
}

void ModifyCenterOfMass::FixedUpdate() {
    Platform::Rigidbody* body = _rigidbody.Get();
    const Platform::Transform* marker = _centerOfMass.Get();
    if (body != nullptr && marker != nullptr) {
        // The centre of mass is given in local space, so the marker's world position is converted
        // first.
        body->SetCenterOfMass(GetTransform().InverseTransformPoint(marker->Position()));
    }
}

} // namespace Quorvane
