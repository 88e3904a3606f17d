#include "horde/HordeSectionsController.h"

#include "platform/core/Transform.h"
#include "platform/di/Injector.h"

namespace Quorvane {

void HordeSectionsController::Inject(Platform::Injector& in) {
    in(_truckService, _truckSettings, _hordeSettings);
}

void HordeSectionsController::FixedUpdate() {
    if (_truckService == nullptr || _truckSettings == nullptr || _hordeSettings == nullptr) {
        return;
    }
    const float overtaking = _truckSettings->Movement().Speed2();
    // Without an overtaking speed there is nothing to scale the gap by: the sections stay put.
    const float gap =
        overtaking > 0.0f ? _truckService->Velocity() / overtaking * _hordeSettings->MaxGapDistance() : 0.0f;
    GetTransform().SetLocalPosition(Platform::Vector3(0.0f, 0.0f, -gap));
}

} // namespace Quorvane
