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
        // A level's objects wake a frame before its truck is spawned: only a truck that has been
        // and gone takes them along.
        if (_truckService == nullptr || _sawTruck) {
            Platform::Destroy(GetGameObject());
        }
        return;
    }
    _sawTruck = true;
    const float dz = _truckService->TruckPosition().z - GetTransform().Position().z;
    if (dz > _destroyDistance || (_destroyWhenForward && dz < 0.0f)) {
        Platform::Destroy(GetGameObject());
    }
}

} // namespace Quorvane
