#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/WheelCollider.h"
#include "platform/sdk/HapticSource.h"
#include "truck/TruckService.h"

#include <vector>

namespace Quorvane {

namespace Services {
class DriftService;
class UserDataService;
} // namespace Services

// Detects the truck's drift each frame (fast, and facing away from where it moves) and, while it
// drifts with a wheel on the ground, ticks at the settings' interval of real time: a haptic pulse
// when the player has haptics on, and camera stress either way.
class DriftController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Real seconds since start-up of the last tick; 0 before the first.
    float LastTick() const { return _lastTick; }

protected:
    void Update() override;

private:
    bool AnyWheelGrounded() const;

    // Designer.
    Platform::Ref<Platform::HapticSource> _hapticSource;
    std::vector<Platform::Ref<Platform::WheelCollider>> _wheelColliders;

    // Injected.
    Services::DriftService* _driftService = nullptr;
    Services::TruckService* _truck = nullptr;
    const Services::TruckService::Settings* _settings = nullptr;
    Services::UserDataService* _userDataService = nullptr;

    float _lastTick = 0.0f;
};

} // namespace Quorvane
