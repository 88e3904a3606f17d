/*
 * Each frame first updates the shared drift state, then decides whether a feedback tick is due.
 * The drift service holds the state that other views read, while this class keeps only the time of
 * its last tick.
 */
#include "truck/DriftController.h"

#include "core/UserDataService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "platform/physics/WheelCollider.h"
#include "platform/sdk/CameraShake.h"
#include "platform/sdk/HapticSource.h"
#include "truck/DriftService.h"
#include "truck/TruckView.h"

namespace Quorvane {

void DriftController::Fields(Platform::FieldVisitor& v) {
    v("_hapticSource", _hapticSource);
    v("_wheelColliders", _wheelColliders);
}

void DriftController::Inject(Platform::Injector& in) {
    in(_driftService, _truck, _settings, _userDataService);
}

bool DriftController::AnyWheelGrounded() const {
    for (const Platform::Ref<Platform::WheelCollider>& wheel : _wheelColliders) {
        if (wheel && wheel->IsGrounded()) {
            return true;
        }
    }
    return false;
}

void DriftController::Update() {
    if (_driftService == nullptr || _truck == nullptr || _settings == nullptr) {
        return;
    }
    const Services::TruckService::Settings::DriftData& drift = _settings->Drift();
    const TruckView* truck = _truck->Truck();
    const float speed = _truck->Velocity();
    if (truck != nullptr && speed > drift.MinSpeed()) {
        const float angle = Platform::Math::Angle(truck->Direction(), truck->GetTransform().Forward());
        _driftService->SetDrifting(angle > drift.MinAngle());
    } else if (_driftService->IsDrifting()) {
        // Slowing down ends the drift without SetDrifting's comparison.
        _driftService->DriftEnded.Raise();
        _driftService->SetIsDrifting(false);
    }
    if (!_driftService->IsDrifting() || !AnyWheelGrounded()) {
        return;
    }
    const float now = Platform::Time::RealtimeSinceStartup();
    // With an interval of 0.2 and a last tick at 10.0, time 10.1 is too early (10.0 >= 9.9) and
    // 10.25 ticks (10.0 < 10.05).
    if (_lastTick >= now - drift.HapticFreq()) {
        return;
    }
    // A missing user data service counts as haptics on.
    if (_userDataService == nullptr || _userDataService->HapticEnabled()) {
        if (const Platform::HapticSource* source = _hapticSource.Get()) {
            source->Play();
        }
    }
    if (Platform::CameraShake* shake = Platform::CameraShake::Instance()) {
        shake->InduceStress(drift.Stress());
    }
    // Stored even when no haptic or shake was played, so the interval runs on regardless.
    _lastTick = now;
}

} // namespace Quorvane
