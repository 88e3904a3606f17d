/*
 * Maps the truck's position onto this object each physics step: by default a truck at (3, 1, 50)
 * gives (0, 0, 50) plus the offset, and no truck gives the offset alone.
 */
#include "truck/TruckFollowController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "truck/TruckService.h"

namespace Quorvane {

void TruckFollowController::Fields(Platform::FieldVisitor& v) {
    v("_multiplier", _multiplier);
    v("_offset", _offset);
}

void TruckFollowController::Inject(Platform::Injector& in) {
    in(_truckService);
}

void TruckFollowController::FixedUpdate() {
    if (_truckService == nullptr) {
        return;
    }
    GetTransform().SetPosition(_truckService->TruckPosition() * _multiplier + _offset);
}

} // namespace Quorvane
