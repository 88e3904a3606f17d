#include "truck/DestroyWhenTooFarFromTruck.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "truck/TruckService.h"

namespace Quorvane {

void DestroyWhenTooFarFromTruck::Fields(Platform::FieldVisitor& v) {
    v("_destroyDistance", _destroyDistance);
    v("_destroyWhenForward", _destroyWhenForward);
}

void DestroyWhenTooFarFromTruck::Inject(Platform::Injector& in) {
    in(_truckService);
}

void DestroyWhenTooFarFromTruck::Update() {
    if (_truckService == nullptr || _truckService->Truck() == nullptr) {
        Platform::Destroy(GetGameObject());
        return;
    }
    const float dz = _truckService->TruckPosition().z - GetTransform().Position().z;
    if (dz > _destroyDistance || (_destroyWhenForward && dz < 0.0f)) {
        Platform::Destroy(GetGameObject());
    }
}

} // namespace Quorvane
