#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace Quorvane {

// One pizza box of the stack: its body, the hinge that ties it to the box below, and the anchor on
// its top where the next box goes. The stack's base box belongs to the truck and may name the
// truck's own body.
class PizzaBox final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    Platform::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    Platform::HingeJoint* Joint() const { return _joint.Get(); }
    Platform::Transform* Anchor() const { return _anchor.Get(); }
    Platform::BoxCollider* Collider() const { return _collider.Get(); }

    // Puts this box on the anchor of `preview`, raised to `distance`, and hinges it to that box's body.
    void AttachTo(PizzaBox& preview, float distance);
    // The anchor's local position becomes (0, distance, 0).
    void UpdateAnchor(float distance);
    // The hinge swings from -limit to limit degrees.
    void SetLimit(float limit);
    // Lets go of the box below: the hinge switches off, the box moves to `layer` (with its children)
    // and is pushed by `impulse` at its centre, so it tumbles off the truck.
    void KnockOff(const Platform::Vector3& impulse, int layer);
    // Back from a fall: hinged again and on its stack layer, ready for AttachTo. Call it while the
    // box is switched off, so that its hinge is built where AttachTo puts it.
    void Restore();
    bool KnockedOff() const { return _knockedOff; }
    // Destroys the hinge at once.
    void Detach();
    // Destroys the body (unless kept) and the collider at once.
    void NoPhysics(bool keepRigidbody);

private:
    void SetLayer(int layer);

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Ref<Platform::HingeJoint> _joint;
    Platform::Ref<Platform::Transform> _anchor;
    Platform::Ref<Platform::BoxCollider> _collider;
    bool _knockedOff = false;
    int _stackLayer = 0;
};

} // namespace Quorvane
