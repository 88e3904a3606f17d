/*
 * Starts a traffic car in Brake and releases it by a timed routine, and converts between a world
 * pose and the pair of start position and _roadLane. Placing and reading back use the same right
 * vector and half width, so one undoes the other within the path's length and the -1..1 range.
 */
#include "truck/TrafficCarController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "road/RoadPathController.h"
#include "truck/TruckView.h"
#include "util/Routines.h"

#include <limits>

namespace Quorvane {

using Platform::Vector3;

namespace {
// The rightward normal of a look vector, level.
Vector3 RightOf(const Vector3& look) {
    // Looking along +z, (0, 0, 1) gives (1, 0, 0). Height is dropped, so a sloping road does not
    // tilt the sideways offset.
    return Platform::Math::Normalized(Vector3(look.z, 0.0f, -look.x));
}
} // namespace

void TrafficCarController::Fields(Platform::FieldVisitor& v) {
    // The base goes first and adds _roadLane, which places the car across its lane.
    TruckController::Fields(v);
    v("_lane", _lane);
    v("_pathController", _pathController);
    v("_startPosition", _startPosition);
    v("_launchDelay", _launchDelay);
    v("_yOffset", _yOffset, Platform::InRange{0.0f, 2.0f});
    v("_gears", _gears);
}

void TrafficCarController::Awake() {
    TruckController::Awake();
    // The bait starts ahead of the car: start 100 with a bait distance of 15 gives 115.
    // BaitDistance reads the injected settings, so injection has to come before Awake.
    _baitStartSplinePosition = _startPosition + BaitDistance();
    TruckView* car = _truck.Get();
    if (car == nullptr) {
        return;
    }
    car->SetGears(TruckView::GearsModeType::Brake);
    if (_launchDelay >= 0.0f) {
        StartRoutine(Routines::WaitRoutine(_launchDelay, [this] {
            // The vehicle is looked up again when the delay ends, since it may be gone by then.
            if (TruckView* launched = _truck.Get()) {
                launched->SetGears(TruckView::GearsModeType::Gears1);
            }
        }));
    }
}

void TrafficCarController::PlaceOnPath(float acrossWidth) {
    const RoadPathController* path = _pathController.Get();
    if (path == nullptr) {
        return;
    }
    _startPosition = Platform::Math::Clamp(_startPosition, 0.0f, path->Distance());
    const Vector3 point = path->WorldPosition(_startPosition, _lane);
    const Vector3 look = path->LookAt(_startPosition, _lane);
    // With _roadLane 0.5 and acrossWidth 8 the car stands 0.5 * 8 * 0.5 = 2 units to the right of
    // its lane's point.
    const Vector3 position =
        point + RightOf(look) * (_roadLane * acrossWidth * 0.5f) + Vector3(0.0f, _yOffset, 0.0f);
    GetTransform().SetPositionAndRotation(position, Platform::Math::LookRotation(look));
}

void TrafficCarController::TakePlaceFromPosition(float acrossWidth) {
    const RoadPathController* path = _pathController.Get();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // widths; the width is a divisor below.
    if (path == nullptr || path->Count() < 2 || !(acrossWidth > 0.0f)) {
        return;
    }
    const Vector3 position = GetTransform().Position();
    float nearest = 0.0f;
    float nearestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < path->Count(); ++i) {
        const float at = path->RealStep() * static_cast<float>(i);
        const float distance = Platform::Math::Distance(path->WorldPosition(at, _lane), position);
        // The strict comparison keeps the earlier sample when two are equally near.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = at;
        }
    }
    // Between samples: along the lane from the nearest one.
    const Vector3 look = Platform::Math::Normalized(path->LookAt(nearest, _lane));
    const Vector3 offset = position - path->WorldPosition(nearest, _lane);
    // Projects the leftover offset on the unit look direction: nearest sample at 40 and the car
    // 1.5 further along gives 41.5. A car beyond either end is held to the path.
    _startPosition = Platform::Math::Clamp(nearest + glm::dot(offset, look), 0.0f, path->Distance());
    const Vector3 across = position - path->WorldPosition(_startPosition, _lane);
    const Vector3 right = RightOf(path->LookAt(_startPosition, _lane));
    // Standing 2 units right with acrossWidth 8 gives 2 / 4 = 0.5, the value PlaceOnPath started
    // from. SetPositionOnRoad clamps cars standing further out.
    SetPositionOnRoad(glm::dot(across, right) / (acrossWidth * 0.5f));
}

} // namespace Quorvane
