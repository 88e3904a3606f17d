#include "app/AutoSteer.h"

#include "finish/PickupPizzaView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "road/Lane.h"
#include "road/RoadPathService.h"
#include "truck/CruiseControl.h"
#include "truck/TruckView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quorvane {

namespace {
// How far ahead a careful player looks.
constexpr float LookAhead = 45.0f;
constexpr float GapStep = 2.5f;
// Rows probed for ground (to 42.5 m ahead) and rows the look-ahead is measured against (to a row
// past 45 m), counted from the row at or behind the truck.
constexpr std::int64_t GroundRows = 18;
constexpr std::int64_t FrameRows = 20;
constexpr float BumperHeight = 0.6f;
// A pickup is worth a swerve when the truck can be on its lane this far before it: metres of road
// per lane unit of swerve, and a margin.
constexpr float MetresPerLane = 15.0f;
constexpr float PickupMargin = 5.0f;
// Pickups further ahead than this do not draw the truck off its lane yet.
constexpr float PickupReach = 25.0f;
// Road-lane range a player aims within (-1 left edge, +1 right edge), and the truck's half width
// with a little margin, in the same units for a 8 m road.
constexpr float MaxLane = 0.8f;
constexpr float HalfTruck = 0.4f;
// Finger travel per lane unit of error, in joystick widths, and the joystick's width in pixels.
constexpr float Gain = 2.0f;
// Finger travel against the truck's sideways speed, per lane unit per second, and for an error
// that lingers (a person keeps pushing until the truck is really there).
constexpr float Damping = 0.8f;
constexpr float Persistence = 2.0f;
constexpr float JoystickWidth = 150.0f;

float SampleLane(int i) {
    return -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(AutoSteer::Samples - 1);
}
} // namespace

AutoSteer::AutoSteer(Services::RoadPathService& road, float roadWidth) : _road(road), _roadWidth(roadWidth) {}

AutoSteer::RoadRow& AutoSteer::Row(std::int64_t index) {
    RoadRow& row = _rows[static_cast<std::size_t>(index) % _rows.size()];
    if (row.index != index) {
        const float at = static_cast<float>(index) * GapStep;
        row.index = index;
        row.forward = Platform::Math::Normalized(_road.WorldLookVector(at, Services::Lane::Passing));
        row.centre = _road.WorldPosition(at, Services::Lane::Passing);
        row.right = Platform::Math::Normalized(glm::cross(Platform::Math::Up, row.forward));
        row.ground = 0;
        row.probed = false;
    }
    return row;
}

void AutoSteer::ProbeGround(Platform::PhysicsWorld& physics, RoadRow& row, std::uint32_t groundMask) const {
    // Gaps: nothing to drive on below the road line. The ground does not move, so once is enough.
    const float halfWidth = _roadWidth * 0.5f;
    Platform::RaycastHit hit;
    row.ground = 0;
    for (int i = 0; i < Samples; ++i) {
        const Platform::Vector3 point =
            row.centre + row.right * (SampleLane(i) * halfWidth) + Platform::Vector3(0, 1.0f, 0);
        if (physics.Raycast(point, Platform::Math::Down, hit, 3.0f, groundMask)) {
            row.ground |= std::uint64_t{1} << static_cast<unsigned>(i);
        }
    }
    row.probed = true;
}

void AutoSteer::Classify(const Platform::ColliderBox& box, std::int64_t firstRow, float truckAlong,
                         float halfWidth) {
    // Measured against the nearest row, so a bend does not skew it.
    const RoadRow* row = nullptr;
    float nearest = 1e30f;
    for (std::int64_t index = firstRow; index < firstRow + FrameRows; ++index) {
        const RoadRow& candidate = _rows[static_cast<std::size_t>(index) % _rows.size()];
        const Platform::Vector3 offset = box.centre - candidate.centre;
        const float distance = offset.x * offset.x + offset.z * offset.z;
        if (distance < nearest) {
            nearest = distance;
            row = &candidate;
        }
    }
    const Platform::Vector3 offset = box.centre - row->centre;
    const float alongRow = glm::dot(offset, row->forward);
    const float along = static_cast<float>(row->index - firstRow) * GapStep + alongRow - truckAlong;
    float alongExtent = 0.0f;
    float lateralExtent = 0.0f;
    for (const Platform::Vector3& axis : box.halfAxes) {
        alongExtent += std::fabs(glm::dot(axis, row->forward));
        lateralExtent += std::fabs(glm::dot(axis, row->right));
    }
    // What a ray along the road at bumper height would meet.
    const float rayHeight = row->centre.y + row->forward.y * alongRow + BumperHeight;
    if (along + alongExtent < 0.0f || along - alongExtent > LookAhead || box.min.y > rayHeight ||
        box.max.y < rayHeight) {
        return;
    }
    const float lateral = glm::dot(offset, row->right);
    const int layer = box.collider->GetGameObject().Layer();
    const bool onPickupLayer = (_pickupMask & (1u << static_cast<unsigned>(layer))) != 0;
    if (box.collider->IsTrigger() && onPickupLayer) {
        const auto* pickup = box.collider->GetGameObject().GetComponent<PickupPizzaView>();
        if (pickup == nullptr) {
            return;
        }
        if (pickup->Count() > 0) {
            if (_pickupCount < _pickups.size() && pickup->IsActiveAndEnabled()) {
                _pickups[_pickupCount++] = {lateral / halfWidth, along};
            }
            return;
        }
        // One that takes boxes away is driven around where the road leaves room.
        Mark(_knocks, lateral, lateralExtent, halfWidth);
        return;
    } else if (box.collider->IsTrigger() && (_slowMask & (1u << static_cast<unsigned>(layer))) == 0) {
        return;
    }
    Mark(_walls, lateral, lateralExtent, halfWidth);
}

void AutoSteer::Mark(bool (&samples)[Samples], float lateral, float extent, float halfWidth) {
    for (int i = 0; i < Samples; ++i) {
        if (std::fabs(SampleLane(i) * halfWidth - lateral) <= extent) {
            samples[i] = true;
        }
    }
}

void AutoSteer::ScanAhead(float pathPosition) {
    Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    std::fill(std::begin(_walls), std::end(_walls), false);
    std::fill(std::begin(_knocks), std::end(_knocks), false);
    _pickupCount = 0;
    if (physics == nullptr) {
        return;
    }
    const RoadPathController* path = _road.PathController();
    if (path != _rowsPath) {
        _rowsPath = path;
        for (RoadRow& row : _rows) {
            row.index = -1;
        }
    }
    const Platform::PhysicsSettings& layers = physics->Settings();
    const std::uint32_t ground = layers.GetMask({"Ground"});
    // Anything that is not road, truck or a dead zombie's body stands in the way; triggers only
    // where the cruise control changes down for them, and pizza pickups.
    _obstacleMask = Platform::PhysicsWorld::AllLayers & ~(ground | layers.GetMask({"Truck", "Ragdoll"}));
    _pickupMask = layers.GetMask({"Pickup"});
    const float halfWidth = _roadWidth * 0.5f;
    const auto firstRow = static_cast<std::int64_t>(std::floor(pathPosition / GapStep));
    const float truckAlong = pathPosition - static_cast<float>(firstRow) * GapStep;
    Platform::Vector3 low(1e30f);
    Platform::Vector3 high(-1e30f);
    for (std::int64_t index = firstRow; index < firstRow + FrameRows; ++index) {
        RoadRow& row = Row(index);
        for (const float side : {-halfWidth, halfWidth}) {
            const Platform::Vector3 edge = row.centre + row.right * side;
            low = glm::min(low, edge);
            high = glm::max(high, edge);
        }
        if (index < firstRow + GroundRows) {
            if (!row.probed) {
                ProbeGround(*physics, row, ground);
            }
            for (int i = 0; i < Samples; ++i) {
                if ((row.ground & (std::uint64_t{1} << static_cast<unsigned>(i))) == 0) {
                    _walls[i] = true;
                }
            }
        }
    }
    high.y += 2.0f * BumperHeight;
    const std::size_t solids =
        std::min(physics->OverlapBoxes(low, high, _boxes, _obstacleMask | _slowMask), _boxes.size());
    for (std::size_t i = 0; i < solids; ++i) {
        Classify(_boxes[i], firstRow, truckAlong, halfWidth);
    }
    const std::size_t triggers = std::min(physics->OverlapBoxes(low, high, _boxes, _slowMask | _pickupMask,
                                                                Platform::PhysicsWorld::Triggers::Hit),
                                          _boxes.size());
    for (std::size_t i = 0; i < triggers; ++i) {
        if (_boxes[i].collider->IsTrigger()) {
            Classify(_boxes[i], firstRow, truckAlong, halfWidth);
        }
    }
}

float AutoSteer::Clearance(float lane, bool withKnocks) const {
    float clearance = 1.0f - std::fabs(lane) + 0.25f; // the surface runs a little past the lanes' edge
    for (int i = 0; i < Samples; ++i) {
        if (_walls[i] || (withKnocks && _knocks[i])) {
            clearance = std::min(clearance, std::fabs(SampleLane(i) - lane));
        }
    }
    return clearance;
}

bool AutoSteer::LaneIsClear(float lane, bool withKnocks) const {
    return Clearance(lane, withKnocks) > HalfTruck;
}

std::optional<float> AutoSteer::NearestClearLane(float currentLane, bool withKnocks) const {
    // Nearest to the truck, but with room to spare where there is some.
    std::optional<float> best;
    float bestScore = 1e9f;
    for (float lane = -MaxLane; lane <= MaxLane + 1e-4f; lane += 0.05f) {
        const float clearance = Clearance(lane, withKnocks);
        if (clearance <= HalfTruck) {
            continue;
        }
        const float score = std::fabs(lane - currentLane) - std::min(clearance - HalfTruck, 0.25f);
        if (score < bestScore) {
            best = lane;
            bestScore = score;
        }
    }
    return best;
}

std::optional<float> AutoSteer::PickupInReach(float currentLane) const {
    // The nearest pizza in a clear lane that the truck can still swerve to, once it is close
    // enough that the swerve is worth starting.
    std::optional<float> best;
    float bestDistance = PickupReach;
    for (std::size_t i = 0; i < _pickupCount; ++i) {
        const Pickup& pickup = _pickups[i];
        const float lane = Platform::Math::Clamp(pickup.lane, -MaxLane, MaxLane);
        if (pickup.distance < bestDistance &&
            std::fabs(lane - currentLane) * MetresPerLane <= pickup.distance - PickupMargin &&
            LaneIsClear(lane, true)) {
            best = lane;
            bestDistance = pickup.distance;
        }
    }
    return best;
}

float AutoSteer::ChooseLane(float currentLane) {
    // Keep to the chosen lane while it stays clear, with a detour for a pizza on the way.
    if (LaneIsClear(_aimLane, true)) {
        return PickupInReach(currentLane).value_or(_aimLane);
    }
    // Walls, gaps and slow lanes always count; a pickup that takes boxes away only while there
    // is a way round it.
    if (const std::optional<float> lane = NearestClearLane(currentLane, true)) {
        _aimLane = *lane;
    } else {
        _aimLane = NearestClearLane(currentLane, false).value_or(_aimLane);
    }
    return _aimLane;
}

void AutoSteer::Frame(const TruckView* truck) {
    if (truck == nullptr || truck->Finished()) {
        Release();
        return;
    }
    const float current = truck->RealRoadLane();
    const float dt = Platform::Time::DeltaTime();
    const float laneSpeed = _hasLast && dt > 0.0f ? (current - _lastLane) / dt : 0.0f;
    if (!_hasLast) {
        // A lane where the cruise control would change down is as bad as a wall: the horde
        // catches a slow truck. Looked up once a run: the truck keeps its parts.
        const CruiseControl* cruise = truck->GetGameObject().GetComponentInChildren<CruiseControl>();
        _slowMask = cruise != nullptr ? static_cast<std::uint32_t>(cruise->LayerMask()) : 0u;
    }
    _lastLane = current;
    _hasLast = true;
    ScanAhead(truck->SplinePosition());
    _targetLane = ChooseLane(current);

    const Platform::Vector2 screen = Platform::Screen::Size();
    if (!_pressed) {
        _press = Platform::Vector2(screen.x * 0.5f, screen.y * 0.25f);
        Platform::Input::PointerDown(_press);
        _pressed = true;
    }
    // A person eases off as the truck closes in, so it settles instead of swinging across.
    const float error = _targetLane - current;
    _errorSum = Platform::Math::Clamp(_errorSum + error * dt, -0.5f, 0.5f);
    const float steer = error * Gain + _errorSum * Persistence - laneSpeed * Damping;
    const float offset = Platform::Math::Clamp(steer * JoystickWidth, -JoystickWidth, JoystickWidth);
    Platform::Input::PointerMove(Platform::Vector2(_press.x + offset, _press.y));
}

void AutoSteer::Release() {
    if (_pressed) {
        Platform::Input::PointerUp(_press);
        _pressed = false;
    }
    _hasLast = false;
    _errorSum = 0.0f;
    _rowsPath = nullptr; // the next run's road may be another, even at the same address
    for (RoadRow& row : _rows) {
        row.index = -1;
    }
}

} // namespace Quorvane
