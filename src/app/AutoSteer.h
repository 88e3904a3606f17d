#pragma once

#include "platform/math/Math.h"

#include <array>
#include <cstdint>

namespace Platform {
class PhysicsWorld;
}

namespace Quorvane {

class TruckView;
namespace Services {
class RoadPathService;
}

// The automatic player's hands: looks ahead along the road for anything that kills or drops the
// truck or makes its cruise control change down (a slow truck is caught by the horde), picks the clear lane
// nearest to where the truck is, and drags a finger across the screen (the same pointer events a person
// makes) until the truck is on it.
class AutoSteer {
public:
    AutoSteer(Services::RoadPathService& road, float roadWidth);

    // Once per frame while a run is under way; `truck` may be null between runs.
    void Frame(const TruckView* truck);
    // Lifts the finger (end of a run).
    void Release();
    float TargetLane() const { return _targetLane; }
    // The lane to drive in while it stays clear (the start of a run).
    void Aim(float lane) { _targetLane = lane; }

    // Lateral samples across the road, in road-lane units.
    static constexpr int Samples = 33;

private:
    void ScanAhead(float pathPosition);
    // Distance in road-lane units from a lane to the nearest blocked sample or the road's edge.
    float Clearance(float lane) const;
    bool LaneIsClear(float lane) const;
    float ChooseLane(float currentLane) const;

    Services::RoadPathService& _road;
    float _roadWidth;
    float _targetLane = 0.0f;
    // Layers the truck's cruise control changes down for; triggers on them are looked for too.
    std::uint32_t _slowMask = 0;
    bool _pressed = false;
    bool _hasLast = false;
    float _lastLane = 0.0f;
    float _errorSum = 0.0f;
    bool _blocked[Samples] = {};
    struct RoadFrame {
        Platform::Vector3 centre{0.0f};
        Platform::Vector3 right{0.0f};
    };
    // Every 2.5 m from the truck to the end of the look-ahead and one segment beyond.
    std::array<RoadFrame, 21> _frames{};
    Platform::Vector2 _press{0.0f};
};

} // namespace Quorvane
