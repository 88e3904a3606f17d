/*
 * Looks up the rigid body on a component's own object and warns when there is none; the caller
 * still receives null and has to test for it.
 */
#include "truck/SiblingRigidbody.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace Quorvane {

Platform::Rigidbody* SiblingRigidbody::Find(const Platform::Component& owner) {
    Platform::Rigidbody* body = owner.GetComponent<Platform::Rigidbody>();
    if (body == nullptr) {
        Platform::Log::WarningFormat("No {} find on {}", "Rigidbody", owner.GetGameObject().Name());
    }
    return body;
}

} // namespace Quorvane
