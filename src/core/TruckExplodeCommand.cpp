/*
 * Turns an explode request into a call on the current truck, choosing the force first; without a
 * truck nothing happens.
 */
#include "core/TruckExplodeCommand.h"

#include "truck/TruckView.h"

namespace Quorvane::Commands {

void TruckExplodeCommand::OnExecute(bool useForce, Services::FailReason failReason) {
    const float force = useForce ? _settings.CollisionDeath().DefaultExplosionForce() : 0.0f;
    if (TruckView* truck = _truckService.Truck()) {
        truck->Explode(force, failReason);
    }
}

} // namespace Quorvane::Commands
