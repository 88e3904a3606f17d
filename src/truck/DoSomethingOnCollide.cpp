/*
 * Filters collisions through a chain of early exits, cheapest first, and hands the survivors to
 * the derived class. Logging happens just before that call, so only counting collisions are
 * logged.
 */
#include "truck/DoSomethingOnCollide.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "util/LayerMaskExtensions.h"

namespace Quorvane {

void DoSomethingOnCollide::Fields(Platform::FieldVisitor& v) {
    v("_layerMask", _layerMask);
    v("_minCollisionImpulse", _minCollisionImpulse);
    v("_singleCollision", _singleCollision);
    v("_logImpulse", _logImpulse);
}

std::string DoSomethingOnCollide::GetTransformPath(const Platform::Transform& transform) {
    std::string path = transform.GetGameObject().Name();
    for (const Platform::Transform* parent = transform.Parent(); parent != nullptr;
         parent = parent->Parent()) {
        // Each ancestor goes in front: "Wheel" becomes "Body/Wheel", then "Truck/Body/Wheel".
        path.insert(0, parent->GetGameObject().Name() + "/");
    }
    return path;
}

void DoSomethingOnCollide::OnCollisionEnter(const Platform::Collision& collision) {
    if (_collided || collision.gameObject == nullptr) {
        return;
    }
    if (!LayerMaskExtensions::IncludesLayer(_layerMask, collision.gameObject->Layer())) {
        return;
    }
    const float impulse = Platform::Math::Magnitude(collision.impulse);
    // The limit itself counts: with a minimum of 5, an impulse of 4.9 is dropped and 5 goes on.
    if (impulse < _minCollisionImpulse) {
        return;
    }
    // Reached only after every filter, so a weak hit or a wrong layer doesn't use up the single
    // collision. Without _singleCollision the flag stays false.
    if (_singleCollision) {
        _collided = true;
    }
    if (_logImpulse) {
        Platform::Log::InfoFormat("Collision impulse {0} from '{1}' to '{2}'", impulse,
                                  GetGameObject().Name(),
                                  GetTransformPath(collision.gameObject->GetTransform()));
    }
    HandleCollision(collision);
}

} // namespace Quorvane
