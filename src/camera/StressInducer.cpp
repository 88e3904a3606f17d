/*
 * Turns a physics contact or a direct call into camera shake and haptics. Both contact handlers
 * filter by layer and end in Activate, which checks the two effects separately, so one can play
 * without the other.
 */
#include "camera/StressInducer.h"

#include "core/UserDataService.h"
#include "platform/core/GameObject.h"
#include "platform/di/Injector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/sdk/CameraShake.h"
#include "platform/sdk/HapticSource.h"
#include "util/LayerMaskExtensions.h"

void StressInducer::Inject(Platform::Injector& in) {
    in(_userDataService);
}

void StressInducer::SetHapticSource(Platform::HapticSource* source) {
    _hapticSource = source;
}

void StressInducer::Activate() {
    // Without a user data service the player's choice is unknown and counts as haptics on.
    const bool hapticsOn = _userDataService == nullptr || _userDataService->HapticEnabled();
    if (_enableHaptic && hapticsOn) {
        if (const Platform::HapticSource* source = _hapticSource.Get()) {
            source->Play();
        }
    }
    if (_enableStress) {
        if (Platform::CameraShake* shake = Platform::CameraShake::Instance()) {
            shake->InduceStress(_stress);
        }
    }
}

void StressInducer::OnTriggerEnter(Platform::Collider& other) {
    // Trigger events count in trigger mode and collisions in the other mode, so the flag decides
    // which of the two handlers can activate.
    if (_isTrigger &&
        Quorvane::LayerMaskExtensions::IncludesLayer(_layerMask, other.GetGameObject().Layer())) {
        Activate();
    }
}

void StressInducer::OnCollisionEnter(const Platform::Collision& collision) {
    // The other object can be null here, and its layer is read below.
    if (_isTrigger || collision.gameObject == nullptr) {
        return;
    }
    if (Quorvane::LayerMaskExtensions::IncludesLayer(_layerMask, collision.gameObject->Layer())) {
        Activate();
    }
}
