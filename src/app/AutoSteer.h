#pragma once

#include "platform/math/Math.h"
#include "platform/physics/ColliderBox.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Platform {
class PhysicsWorld;
}

namespace Quorvane {

class RoadPathController;
class TruckView;
namespace Services {
class RoadPathService;
}

// The automatic player's hands: looks ahead along the road for anything that kills or drops the
// truck or makes its cruise control change down (a slow truck is caught by the horde), picks the clear lane
// nearest to where the truck is, or one with a pizza pickup it can still reach, and drags a finger
// across the screen (the same pointer events a person makes) until the truck is on it.
class AutoSteer {
public:
    AutoSteer(Services::RoadPathService& road, float roadWidth);

    // Once per frame while a run is under way; `truck` may be null between runs.
    void Frame(const TruckView* truck);
    // Lifts the finger (end of a run).
    void Release();
    float TargetLane() const { return _targetLane; }
    // The lane to drive in while it stays clear (the start of a run).
    void Aim(float lane) {
        _aimLane = lane;
        _targetLane = lane;
    }

    // Lateral samples across the road, in road-lane units.
    static constexpr int Samples = 33;

private:
    // The road's centre and axes at one row: rows lie every GapStep along the path, so a row once
    // worked out (and its ground probed) holds for the whole level.
    struct RoadRow {
        std::int64_t index = -1;
        Platform::Vector3 centre{0.0f};
        Platform::Vector3 right{0.0f};
        Platform::Vector3 forward{0.0f};
        // Samples with ground under them, one bit each; probed on first use.
        std::uint64_t ground = 0;
        bool probed = false;
    };
    // A pizza pickup ahead: where across the road, how far along.
    struct Pickup {
        float lane = 0.0f;
        float distance = 0.0f;
    };

    void ScanAhead(float pathPosition);
    RoadRow& Row(std::int64_t index);
    void ProbeGround(Platform::PhysicsWorld& physics, RoadRow& row, std::uint32_t groundMask) const;
    // Marks the samples a box covers, if it is within the look-ahead; where the pickups go.
    void Classify(const Platform::ColliderBox& box, std::int64_t firstRow, float truckAlong, float halfWidth);
    static void Mark(bool (&samples)[Samples], float lateral, float extent, float halfWidth);
    // Distance in road-lane units from a lane to the nearest blocked sample or the road's edge.
    float Clearance(float lane, bool withKnocks) const;
    bool LaneIsClear(float lane, bool withKnocks) const;
    std::optional<float> NearestClearLane(float currentLane, bool withKnocks) const;
    std::optional<float> PickupInReach(float currentLane) const;
    float ChooseLane(float currentLane);

    Services::RoadPathService& _road;
    float _roadWidth;
    // Where the truck is steered to now, and the lane chosen to drive in (left for pickups).
    float _targetLane = 0.0f;
    float _aimLane = 0.0f;
    // Layers the truck's cruise control changes down for; triggers on them are looked for too.
    std::uint32_t _slowMask = 0;
    std::uint32_t _obstacleMask = 0;
    std::uint32_t _pickupMask = 0;
    bool _pressed = false;
    bool _hasLast = false;
    float _lastLane = 0.0f;
    float _errorSum = 0.0f;
    // Samples something blocks: walls, gaps and slow lanes; pickups that take boxes away.
    bool _walls[Samples] = {};
    bool _knocks[Samples] = {};
    const RoadPathController* _rowsPath = nullptr;
    // A ring over the rows from just behind the truck to beyond the look-ahead.
    std::array<RoadRow, 32> _rows{};
    std::array<Platform::ColliderBox, 256> _boxes{};
    std::array<Pickup, 16> _pickups{};
    std::size_t _pickupCount = 0;
    Platform::Vector2 _press{0.0f};
};

} // namespace Quorvane
