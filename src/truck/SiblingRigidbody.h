#pragma once

namespace Platform {
class Component;
class Rigidbody;
} // namespace Platform

namespace Quorvane {

// The look-up the vehicle's companion components run once on creation.
class SiblingRigidbody {
public:
    // The rigid body on the component's own object; warns "No Rigidbody find on <object>" when
    // there is none.
    static Platform::Rigidbody* Find(const Platform::Component& owner);
};

} // namespace Quorvane
