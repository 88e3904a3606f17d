/*
 * Links one box to the one below it through a hinge joint and takes that link apart again.
 * AttachTo places the box on the lower box's anchor and connects the joint. KnockOff and Restore
 * form a reversible pair that shares _knockedOff and _stackLayer, while Detach and NoPhysics
 * destroy components and have no counterpart here.
 */
#include "finish/PizzaBox.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/JointLimits.h"
#include "platform/physics/Rigidbody.h"

namespace Quorvane {

void PizzaBox::Fields(Platform::FieldVisitor& v) {
    v("_rigidbody", _rigidbody);
    v("_joint", _joint);
    v("_anchor", _anchor);
    v("_collider", _collider);
}

void PizzaBox::AttachTo(PizzaBox& preview, float distance) {
    // Has to come first, since the anchor's position is read below to place this box and its
    // joint.
    preview.UpdateAnchor(distance);
    Platform::Transform* anchor = preview.Anchor();
    if (anchor == nullptr) {
        Platform::Log::WarningFormat("No {} find on {}", "anchor", preview.GetGameObject().Name());
        // The lower box's own origin stands in, so distance has no effect in this case.
        anchor = &preview.GetTransform();
    }
    GetTransform().SetPositionAndRotation(anchor->Position(), anchor->Rotation());
    Platform::HingeJoint* joint = _joint.Get();
    // A box without a joint is only placed, not connected.
    if (joint == nullptr) {
        return;
    }
    Platform::Rigidbody* below = preview.Rigidbody();
    // Automatic configuration would compute a connected anchor of its own in place of the one set
    // below.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedBody(below);
    // The anchor in the frame of the body below: (0, distance, 0) when the box carries its own body;
    // the truck's base box names the truck's body, whose origin is elsewhere.
    const Platform::Vector3 connected = below != nullptr
                                            ? below->GetTransform().InverseTransformPoint(anchor->Position())
                                            : anchor->Position();
    // With no body below, the joint is tied to the world, so the anchor is given in world space.
    joint->SetConnectedAnchor(connected);
}

void PizzaBox::UpdateAnchor(float distance) {
    if (Platform::Transform* anchor = _anchor.Get()) {
        anchor->SetLocalPosition(Platform::Vector3(0.0f, distance, 0.0f));
    }
}

void PizzaBox::SetLimit(float limit) {
    Platform::HingeJoint* joint = _joint.Get();
    if (joint == nullptr) {
        return;
    }
    Platform::JointLimits limits;
    // The range is symmetric around the rest angle: a limit of 5 allows -5 to 5.
    limits.min = -limit;
    limits.max = limit;
    limits.bounciness = 0.0f;
    limits.bounceMinVelocity = 0.2f;
    limits.contactDistance = 0.0f;
    joint->SetLimits(limits);
}

void PizzaBox::SetLayer(int layer) {
    GetGameObject().SetLayer(layer);
    // Reaches direct children only; deeper descendants keep their layer.
    for (Platform::Transform* child : GetTransform().Children()) {
        child->GetGameObject().SetLayer(layer);
    }
}

void PizzaBox::KnockOff(const Platform::Vector3& impulse, int layer) {
    // The layer is saved on the first knock only. A second knock would otherwise save the
    // knocked-off layer, and Restore would put the box back on that one.
    if (!_knockedOff) {
        _knockedOff = true;
        _stackLayer = GetGameObject().Layer();
    }
    if (Platform::HingeJoint* joint = _joint.Get()) {
        // Disabled rather than destroyed, so that Restore can switch the same joint on again.
        joint->SetEnabled(false);
    }
    SetLayer(layer);
    if (Platform::Rigidbody* body = _rigidbody.Get()) {
        body->AddForce(impulse, Platform::ForceMode::Impulse);
    }
}

void PizzaBox::Restore() {
    // A box that was not knocked off has no saved layer to return to.
    if (!_knockedOff) {
        return;
    }
    _knockedOff = false;
    // Layer and joint are put back, but not the pose; placing the box is left to the caller.
    SetLayer(_stackLayer);
    if (Platform::HingeJoint* joint = _joint.Get()) {
        joint->SetEnabled(true);
    }
}

void PizzaBox::Detach() {
    if (Platform::HingeJoint* joint = _joint.Get()) {
        // Removes the joint for good, unlike KnockOff.
        Platform::DestroyImmediate(*joint);
    }
}

void PizzaBox::NoPhysics(bool keepRigidbody) {
    // keepRigidbody spares only the body; the collider is destroyed either way.
    if (!keepRigidbody) {
        if (Platform::Rigidbody* body = _rigidbody.Get()) {
            Platform::DestroyImmediate(*body);
        }
    }
    if (Platform::BoxCollider* collider = _collider.Get()) {
        Platform::DestroyImmediate(*collider);
    }
}

} // namespace Quorvane
