#pragma once

#include "platform/math/Math.h"
#include "platform/physics/ContactPoint.h"

#include <cstddef>
#include <span>

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;

// What a component hears in OnCollisionEnter: the other side of a new contact. Valid only during the
// call; keep a Ref to the collider, not the pointer, to use it later.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's rigid body, or null for a static one
    GameObject* gameObject = nullptr; // the other rigid body's object, else the other collider's
    std::span<const ContactPoint> contacts;
    // Total impulse the contact applied to this side during the step, N·s. Compare its length with
    // thresholds: a resting 1 kg box gives m·g·dt, a 1 kg box landing at 5 m/s gives about 5.
    Vector3 impulse{0.0f};
    // This side's velocity minus the other side's, before the step (linear, at the centres of mass).
    Vector3 relativeVelocity{0.0f};

    std::size_t ContactCount() const { return contacts.size(); }
    const ContactPoint& GetContact(std::size_t index) const { return contacts[index]; }
};

} // namespace Platform
