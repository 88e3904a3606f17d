#include "app/AutoSteer.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "road/Lane.h"
#include "road/RoadPathService.h"
#include "truck/TruckView.h"

#include <array>
#include <cmath>

namespace Quorvane {

namespace {
// How far ahead a careful player looks, and how densely.
constexpr float LookAhead = 45.0f;
constexpr float LookStep = 2.5f;
// Lanes a player aims for, in road-lane units (-1 left edge, +1 right edge).
constexpr std::array<float, 7> Lanes{0.0f, -0.25f, 0.25f, -0.5f, 0.5f, -0.7f, 0.7f};
// Half the truck's width plus a margin, in road-lane units of a 8 m road.
constexpr float HalfTruck = 0.35f;
// Finger travel per lane unit of error, in joystick widths, and the joystick's width in pixels.
constexpr float Gain = 1.5f;
constexpr float JoystickWidth = 150.0f;
} // namespace

AutoSteer::AutoSteer(Services::RoadPathService& road, float roadWidth) : _road(road), _roadWidth(roadWidth) {}

bool AutoSteer::PointIsSafe(const Platform::Vector3& point) const {
    Platform::PhysicsWorld* physics = Platform::PhysicsWorld::CurrentOrNull();
    if (physics == nullptr) {
        return true;
    }
    Platform::RaycastHit hit;
    const Platform::Vector3 origin = point + Platform::Vector3(0.0f, 12.0f, 0.0f);
    if (!physics->Raycast(origin, Platform::Math::Down, hit, 30.0f)) {
        return false; // nothing below: a gap
    }
    const Platform::GameObject& object = hit.collider->GetGameObject();
    if (object.CompareTag("Instakill")) {
        return false;
    }
    const int ground = physics->Settings().NameToLayer("Ground");
    return object.Layer() == ground || hit.rigidbody != nullptr;
}

bool AutoSteer::LaneIsClear(float pathPosition, float lane) const {
    const float halfWidth = _roadWidth * 0.5f;
    for (float ahead = 0.0f; ahead <= LookAhead; ahead += LookStep) {
        const float at = pathPosition + ahead;
        const Platform::Vector3 centre = _road.WorldPosition(at, Services::Lane::Passing);
        const Platform::Vector3 forward =
            Platform::Math::Normalized(_road.WorldLookVector(at, Services::Lane::Passing));
        const Platform::Vector3 right = Platform::Math::Normalized(glm::cross(Platform::Math::Up, forward));
        for (const float side : {-HalfTruck, 0.0f, HalfTruck}) {
            if (!PointIsSafe(centre + right * ((lane + side) * halfWidth))) {
                return false;
            }
        }
    }
    return true;
}

float AutoSteer::ChooseLane(float pathPosition, float currentLane) const {
    // Keep the current aim while it stays clear; otherwise the clear lane nearest the truck.
    if (LaneIsClear(pathPosition, _targetLane)) {
        return _targetLane;
    }
    float best = _targetLane;
    float bestDistance = 1e9f;
    for (const float lane : Lanes) {
        const float distance = std::fabs(lane - currentLane);
        if (distance < bestDistance && LaneIsClear(pathPosition, lane)) {
            best = lane;
            bestDistance = distance;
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
    _targetLane = ChooseLane(truck->SplinePosition(), current);

    const Platform::Vector2 screen = Platform::Screen::Size();
    if (!_pressed) {
        _press = Platform::Vector2(screen.x * 0.5f, screen.y * 0.25f);
        Platform::Input::PointerDown(_press);
        _pressed = true;
    }
    const float offset =
        Platform::Math::Clamp((_targetLane - current) * Gain * JoystickWidth, -JoystickWidth, JoystickWidth);
    Platform::Input::PointerMove(Platform::Vector2(_press.x + offset, _press.y));
}

void AutoSteer::Release() {
    if (_pressed) {
        Platform::Input::PointerUp(_press);
        _pressed = false;
    }
}

} // namespace Quorvane
