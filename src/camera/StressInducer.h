#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/sdk/HapticSource.h"

namespace Quorvane::Services {
class UserDataService;
}

// Shakes the camera and plays a haptic effect when something on one of its layers hits it (or
// enters it, as a trigger), or when asked to. The shake goes to the shared camera shake; the
// haptic effect plays only while the player has haptics on.
class StressInducer final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override {
        v("_layerMask", _layerMask);
        v("_isTrigger", _isTrigger);
        v("_enableStress", _enableStress);
        v("_stress", _stress);
        v("_enableHaptic", _enableHaptic);
        v("_hapticSource", _hapticSource);
    }
    void Inject(Platform::Injector& in) override;

    void Activate();

    int LayerMask() const { return _layerMask; }
    void SetLayerMask(int mask) { _layerMask = mask; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    void SetEnableStress(bool enable) { _enableStress = enable; }
    void SetStress(float stress) { _stress = stress; }
    void SetEnableHaptic(bool enable) { _enableHaptic = enable; }
    void SetHapticSource(Platform::HapticSource* source);

protected:
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    int _layerMask = 0;
    bool _isTrigger = false;
    bool _enableStress = true;
    float _stress = 0.5f;
    bool _enableHaptic = true;
    Platform::Ref<Platform::HapticSource> _hapticSource;
    Quorvane::Services::UserDataService* _userDataService = nullptr;
};
