#include "app/AutoSteer.h"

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
constexpr float SegmentLength = 5.0f;
constexpr float GapStep = 2.5f;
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

void AutoSteer::ScanAhead(float pathPosition) {
    Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    for (bool& blocked : _blocked) {
        blocked = false;
    }
    if (physics == nullptr) {
        return;
    }
    const Platform::PhysicsSettings& layers = physics->Settings();
    const std::uint32_t ground = layers.GetMask({"Ground"});
    // Anything that is not road, truck or a dead zombie's body stands in the way; triggers are
    // never hit by rays.
    const std::uint32_t obstacles =
        Platform::PhysicsWorld::AllLayers & ~(ground | layers.GetMask({"Truck", "Ragdoll"}));
    const float halfWidth = _roadWidth * 0.5f;
    // The road's centre and right axis every GapStep ahead, shared by every lane's rays.
    for (std::size_t k = 0; k < _frames.size(); ++k) {
        const float at = pathPosition + static_cast<float>(k) * GapStep;
        const Platform::Vector3 forward =
            Platform::Math::Normalized(_road.WorldLookVector(at, Services::Lane::Passing));
        _frames[k] = {_road.WorldPosition(at, Services::Lane::Passing),
                      Platform::Math::Normalized(glm::cross(Platform::Math::Up, forward))};
    }
    const auto lateral = [&](std::size_t k, float lane) {
        return _frames[k].centre + _frames[k].right * (lane * halfWidth);
    };
    constexpr auto SegmentSteps = static_cast<std::size_t>(SegmentLength / GapStep);
    constexpr auto AheadSteps = static_cast<std::size_t>(LookAhead / GapStep);
    Platform::RaycastHit hit;
    for (int i = 0; i < Samples; ++i) {
        const float lane = SampleLane(i);
        // Walls and barriers: rays along the road at bumper height, following its rise and fall.
        for (std::size_t k = 0; k < AheadSteps && !_blocked[i]; k += SegmentSteps) {
            const Platform::Vector3 from = lateral(k, lane) + Platform::Vector3(0, 0.6f, 0);
            const Platform::Vector3 to = lateral(k + SegmentSteps, lane) + Platform::Vector3(0, 0.6f, 0);
            const Platform::Vector3 span = to - from;
            const float length = Platform::Math::Magnitude(span);
            if (length > 0.0f &&
                (physics->Raycast(from, span / length, hit, length, obstacles) ||
                 (_slowMask != 0 && physics->Raycast(from, span / length, hit, length, _slowMask,
                                                     Platform::PhysicsWorld::Triggers::Hit)))) {
                _blocked[i] = true;
            }
        }
        // Gaps: nothing to drive on below the road line.
        for (std::size_t k = 0; k < AheadSteps && !_blocked[i]; ++k) {
            const Platform::Vector3 point = lateral(k, lane) + Platform::Vector3(0, 1.0f, 0);
            if (!physics->Raycast(point, Platform::Math::Down, hit, 3.0f, ground)) {
                _blocked[i] = true;
            }
        }
    }
}

float AutoSteer::Clearance(float lane) const {
    float clearance = 1.0f - std::fabs(lane) + 0.25f; // the surface runs a little past the lanes' edge
    for (int i = 0; i < Samples; ++i) {
        if (_blocked[i]) {
            clearance = std::min(clearance, std::fabs(SampleLane(i) - lane));
        }
    }
    return clearance;
}

bool AutoSteer::LaneIsClear(float lane) const {
    return Clearance(lane) > HalfTruck;
}

float AutoSteer::ChooseLane(float currentLane) const {
    // Keep the current aim while it stays clear; otherwise the clear lane nearest the truck.
    if (LaneIsClear(_targetLane)) {
        return _targetLane;
    }
    // Nearest to the truck, but with room to spare where there is some.
    float best = _targetLane;
    float bestScore = 1e9f;
    for (float lane = -MaxLane; lane <= MaxLane + 1e-4f; lane += 0.05f) {
        const float clearance = Clearance(lane);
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

void AutoSteer::Frame(const TruckView* truck) {
    if (truck == nullptr || truck->Finished()) {
        Release();
        return;
    }
    const float current = truck->RealRoadLane();
    const float dt = Platform::Time::DeltaTime();
    const float laneSpeed = _hasLast && dt > 0.0f ? (current - _lastLane) / dt : 0.0f;
    _lastLane = current;
    _hasLast = true;
    // A lane where the cruise control would change down is as bad as a wall: the horde catches a
    // slow truck.
    const CruiseControl* cruise = truck->GetGameObject().GetComponentInChildren<CruiseControl>();
    _slowMask = cruise != nullptr ? static_cast<std::uint32_t>(cruise->LayerMask()) : 0u;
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
}

} // namespace Quorvane
