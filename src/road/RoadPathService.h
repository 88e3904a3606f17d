#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "road/Lane.h"

namespace Quorvane {
class RoadPathController;
}

namespace Quorvane::Services {

class StatService;

// The main scene's door to the current level's road path: everything that moves along the road
// asks here, never the level scene. Look-ups need a registered path (wait for PathRegistered);
// without one they give zero.
class RoadPathService final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

    // Stores the path, raises PathRegistered, then starts the statistics' level clock (which
    // raises LevelStarted), in that order.
    void Register(RoadPathController& roadPathController);
    // The registered path; null before the first registration and once its level is gone.
    RoadPathController* PathController() const;

    float StartPosition() const;
    Platform::Vector3 WorldPosition(float pathPosition, Lane lane) const;
    // Not normalised: about one sample spacing long where the road is straight.
    Platform::Vector3 WorldLookVector(float pathPosition, Lane lane) const;
    Platform::Quaternion WorldLookRotation(float pathPosition, Lane lane) const;
    // Where a world point lies across the road at a path position, seen in the lane's direction of
    // travel: -1 on the left edge, 0 on the centre line, +1 on the right edge, beyond 1 off the
    // road; not clamped. Only x and z count. 0 for a road width that is not positive.
    float RealRoadLane(float pathPosition, Lane lane, const Platform::Vector3& point, float roadWidth) const;

    Platform::Event<> PathRegistered;

private:
    StatService* _statService = nullptr;
    // Lives in the level scene and dies with it.
    Platform::Ref<RoadPathController> _pathController;
};

} // namespace Quorvane::Services
