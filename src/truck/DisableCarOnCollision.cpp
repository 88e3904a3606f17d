/*
 * Switches off parts of the vehicle found in Awake when the base class passes a collision on. The
 * engine and steering switches work independently, and without a vehicle the collision has no
 * effect.
 */
#include "truck/DisableCarOnCollision.h"

#include "platform/core/FieldVisitor.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void DisableCarOnCollision::Fields(Platform::FieldVisitor& v) {
    DoSomethingOnCollide::Fields(v);
    v("_disableEngine", _disableEngine);
    v("_disableSteering", _disableSteering);
}

TruckView* DisableCarOnCollision::Truck() const {
    return _truck.Get();
}

void DisableCarOnCollision::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _truck);
}

// The base has already checked layer, impulse and repeats, so nothing is tested again here.
void DisableCarOnCollision::HandleCollision(const Platform::Collision&) {
    TruckView* truck = _truck.Get();
    if (truck == nullptr) {
        return;
    }
    if (_disableEngine) {
        truck->ActivateLoseObjects();
        truck->SetGears(TruckView::GearsModeType::Neutral);
    }
    if (_disableSteering) {
        truck->SetSteeringEnabled(false);
    }
}

} // namespace Quorvane
