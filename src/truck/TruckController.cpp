/*
 * Holds the lateral target and hands out movement values straight from the injected settings,
 * while each physics step passes the truck's path position to the statistics. Lane, gears and
 * reporting are virtual, so a derived vehicle changes them without touching this flow.
 */
#include "truck/TruckController.h"

#include "core/StatService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "truck/TruckView.h"
#include "ui/PopupService.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void TruckController::Fields(Platform::FieldVisitor& v) {
    v("_roadLane", _roadLane);
}

void TruckController::Inject(Platform::Injector& in) {
    // The getters below dereference _settings without a test, so injection must have run before
    // they are called.
    in(_statService, _popupService, _settings);
}

void TruckController::SetPositionOnRoad(float pos) {
    // A request of 1.4 is stored as 1, the right road edge.
    _roadLane = Platform::Math::Clamp(pos, -1.0f, 1.0f);
}

TruckView* TruckController::Truck() const {
    return _truck.Get();
}

float TruckController::MaxSteeringAngle() const {
    return _settings->Movement().MaxSteeringAngle();
}

float TruckController::Speed1() const {
    return _settings->Movement().Speed1();
}

float TruckController::Speed2() const {
    return _settings->Movement().Speed2();
}

float TruckController::BaitDistance() const {
    return _settings->BaitDistance();
}

const TruckController::GearsData& TruckController::Gears() const {
    return _settings->Movement().Gears();
}

Services::Lane TruckController::Lane() const {
    return Services::Lane::Passing;
}

bool TruckController::_logPosition() const {
    return true;
}

void TruckController::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _truck);
}

void TruckController::FixedUpdate() {
    // Traffic cars answer false here, which keeps their positions from overwriting the truck's in
    // the shared statistics.
    if (_logPosition() && _statService != nullptr) {
        if (const TruckView* truck = _truck.Get()) {
            _statService->SetTruckZPosition(truck->SplinePosition());
        }
    }
}

void TruckController::ShowHighSpeedPopup() {
    if (Services::PopupService* popups = _popupService.Get()) {
        popups->ShowHighSpeed();
    }
}

} // namespace Quorvane
