/*
 * Answers questions about the current level's road by passing each one to the registered path,
 * then derives a rotation and a position across the road from those answers. The path is fetched
 * again on each call, so a level that has gone is noticed at the next look-up.
 */
#include "road/RoadPathService.h"

#include "core/StatService.h"
#include "platform/di/Injector.h"
#include "road/RoadPathController.h"

namespace Quorvane::Services {

using Platform::Vector2;
using Platform::Vector3;

void RoadPathService::Inject(Platform::Injector& in) {
    in(_statService);
}

void RoadPathService::Register(RoadPathController& roadPathController) {
    // The path is stored before the event is raised, so a handler can already look up positions
    // through this service.
    _pathController = Platform::Ref<RoadPathController>(roadPathController);
    PathRegistered.Raise();
    if (_statService != nullptr) {
        _statService->LevelStart(roadPathController);
    }
}

RoadPathController* RoadPathService::PathController() const {
    return _pathController.Get();
}

float RoadPathService::StartPosition() const {
    const RoadPathController* path = _pathController.Get();
    return path != nullptr ? path->StartPosition() : 0.0f;
}

Vector3 RoadPathService::WorldPosition(float pathPosition, Lane lane) const {
    const RoadPathController* path = _pathController.Get();
    return path != nullptr ? path->WorldPosition(pathPosition, lane) : Platform::Math::Zero3;
}

Vector3 RoadPathService::WorldLookVector(float pathPosition, Lane lane) const {
    const RoadPathController* path = _pathController.Get();
    return path != nullptr ? path->LookAt(pathPosition, lane) : Platform::Math::Zero3;
}

Platform::Quaternion RoadPathService::WorldLookRotation(float pathPosition, Lane lane) const {
    return Platform::Math::LookRotation(WorldLookVector(pathPosition, lane), Platform::Math::Up);
}

float RoadPathService::RealRoadLane(float pathPosition, Lane lane, const Vector3& point,
                                    float roadWidth) const {
    // Written as a negation so that a NaN width also ends here.
    if (!(roadWidth > 0.0f)) {
        return 0.0f;
    }
    const Vector3 centre = WorldPosition(pathPosition, lane);
    const Vector3 direction = Platform::Math::Normalized(WorldLookVector(pathPosition, lane));
    // The rightward normal of the direction of travel in the (x, z) plane.
    const Vector2 normal = Platform::Math::Normalized(Vector2(direction.z, -direction.x));
    const Vector2 offset(point.x - centre.x, point.z - centre.z);
    // Doubling turns a share of the full width into a share of the half width. Travelling along +z
    // on a road 8 wide, a point 2 to the right of the centre gives 2 * 2 / 8 = 0.5.
    return glm::dot(normal, offset) * 2.0f / roadWidth;
}

} // namespace Quorvane::Services
