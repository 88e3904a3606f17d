/*
 * Keeps the camera rig on the road with the truck and feeds the shader's bend values.
 * SetStartData, SetEndData and SetDeathData hand the current rig a placement from the settings.
 * Update then calls Follow, which picks a target point from the truck, passes it through three
 * smoothed axis values and writes their result to the rig. The state carried between frames is
 * those axis values and the furthest path position, both of which SetStartData resets for a new
 * run.
 */
#include "camera/CameraService.h"

#include "camera/CameraController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "truck/TruckView.h"

#include <algorithm>

namespace Quorvane::Services {

using Platform::Vector3;
using GearsMode = TruckService::Settings::GearsMode;

namespace {

// Height follows more softly than the ground position.
constexpr float HeightFollowSpeed = 0.4f;

} // namespace

void CameraService::Inject(Platform::Injector& in) {
    in(_truckService, _truckSettings, _roadService, _settings, _roadPathService);
}

void CameraService::SetStartData() {
    CameraController* rig = CameraController::Current();
    if (rig != nullptr && _settings != nullptr) {
        rig->SetData(_settings->Start(), true);
        rig->SetData(_settings->Main(), false);
    }
    // Follow takes the larger of this and the truck's position, so a value left from an earlier
    // run would hold the rig ahead: with 120 left over and a new truck at 5, the target would stay
    // at 120.
    _lastTruckSplinePosition = 0.0f;
    const TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr;
    const Lane lane = truck != nullptr ? truck->Lane() : Lane::Passing;
    const Vector3 p =
        _roadPathService != nullptr ? _roadPathService->WorldPosition(0.0f, lane) : Vector3(0.0f);
    _controllerX = SmoothValue(p.x, p.x);
    _controllerY = SmoothValue(p.y, p.y);
    _controllerZ = SmoothValue(p.z, p.z);
    // Comes after the assignment above, which replaces the whole smoothed value and with it a
    // speed set earlier.
    _controllerY.SetSpeed(HeightFollowSpeed);
}

void CameraService::SetEndData() {
    CameraController* rig = CameraController::Current();
    if (rig != nullptr && _settings != nullptr) {
        rig->SetData(_settings->End(), false);
    }
}

void CameraService::SetDeathData() {
    CameraController* rig = CameraController::Current();
    if (rig != nullptr && _settings != nullptr) {
        rig->SetData(_settings->Death(), false);
    }
}

void CameraService::Update() {
    Follow(Platform::Time::DeltaTime());
}

void CameraService::Follow(float deltaTime) {
    const TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr;
    // Returning here also leaves the bend globals at the values last written.
    if (truck == nullptr || _settings == nullptr || _roadPathService == nullptr) {
        return;
    }
    // The axes advance before this frame's target is set below, so they move towards the target
    // given in the previous frame.
    _controllerX.Update(deltaTime);
    _controllerY.Update(deltaTime);
    _controllerZ.Update(deltaTime);

    CameraController* rig = CameraController::Current();
    Vector3 target;
    // While braking the rig aims at the hood instead of the road point. Its rotation and the
    // furthest path position stay as they were, and the position catches up in the first frame
    // after braking.
    if (truck->TargetGears() == GearsMode::Brake) {
        target = truck->HoodPosition();
    } else {
        // The rig never goes back along the road when the truck rolls back.
        _lastTruckSplinePosition = std::max(_lastTruckSplinePosition, truck->SplinePosition());
        target = _roadPathService->WorldPosition(_lastTruckSplinePosition, truck->Lane());
        if (rig != nullptr) {
            rig->GetTransform().SetRotation(
                _roadPathService->WorldLookRotation(_lastTruckSplinePosition, truck->Lane()));
        }
    }
    _controllerX.SetTarget(target.x);
    _controllerY.SetTarget(target.y);
    _controllerZ.SetTarget(target.z);
    if (rig != nullptr) {
        rig->GetTransform().SetPosition(
            Vector3(_controllerX.Value(), _controllerY.Value(), _controllerZ.Value()));
        // The ratio is not clamped: with Speed2 at 20, a velocity of 15 gives 0.75 and one of 30
        // gives 1.5. Missing truck settings give 0, as at rest.
        const float speed2 = _truckSettings != nullptr ? _truckSettings->Movement().Speed2() : 0.0f;
        // A designer's Speed2 of 0 would make every speed infinite: count the truck as at rest then.
        const float ratio = speed2 > 0.0f ? _truckService->Velocity() / speed2 : 0.0f;
        rig->SetFovMult(ratio);
        rig->SetOffset(ratio);
    }
    Platform::ShaderGlobals::SetGlobalFloat(_bendId, _settings->Bend());
    // Without a road service the horizontal bend is 0. With BendH at -0.3, a road bend of 2 writes
    // -0.6.
    const float roadBend = _roadService != nullptr ? _roadService->BendH() : 0.0f;
    Platform::ShaderGlobals::SetGlobalFloat(_bendHId, _settings->BendH() * roadBend);
}

} // namespace Quorvane::Services
