/*
 * Pulls the current truck from the injected service each frame, so a replaced truck is picked up
 * by itself; with no truck the last rotation simply stays.
 */
#include "truck/SteeringAngleView.h"

#include "platform/core/Transform.h"
#include "platform/di/Injector.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

namespace Quorvane {

void SteeringAngleView::Inject(Platform::Injector& in) {
    in(_truckService);
}

void SteeringAngleView::Update() {
    if (const TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr) {
        GetTransform().SetLocalRotation(
            Platform::Math::AngleAxis(truck->SteeringAngle(), Platform::Math::Up));
    }
}

} // namespace Quorvane
