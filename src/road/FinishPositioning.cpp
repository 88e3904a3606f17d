/*
 * Moves its object to the finish of the road path and turns it to face along the road there; Place
 * can be called repeatedly and writes the transform only when the result differs.
 */
#include "road/FinishPositioning.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "road/RoadPathController.h"

namespace Quorvane {

void FinishPositioning::Fields(Platform::FieldVisitor& v) {
    v("_pathController", _pathController);
}

void FinishPositioning::Place() {
    const RoadPathController* path = _pathController.Get();
    // Without a path the object stays where it is.
    if (path == nullptr) {
        return;
    }
    const float finish = path->FinishPosition();
    // Position and direction are taken at the same finish value and lane, so they describe one
    // point.
    const Platform::Vector3 position = path->WorldPosition(finish, Services::Lane::Passing);
    const Platform::Vector3 forward = path->LookAt(finish, Services::Lane::Passing);
    const Platform::Quaternion rotation = Platform::Math::LookRotation(forward, Platform::Math::Up);
    Platform::Transform& transform = GetTransform();
    // Unchanged most frames: a move would make the physics world re-sync the finish trigger.
    if (transform.Position() != position || transform.Rotation() != rotation) {
        transform.SetPositionAndRotation(position, rotation);
    }
}

} // namespace Quorvane
