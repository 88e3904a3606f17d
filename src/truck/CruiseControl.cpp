/*
 * Steps a vehicle's gears down and up by way of a flag that trigger callbacks raise and Update
 * consumes. Each Update makes at most one gear change.
 */
#include "truck/CruiseControl.h"

#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"
#include "util/LayerMaskExtensions.h"

namespace Quorvane {

void CruiseControl::Fields(Platform::FieldVisitor& v) {
    v("_layerMask", _layerMask);
    v("_topGears", _topGears);
    v("_solidOnly", _solidOnly);
}

void CruiseControl::Awake() {
    ComponentExtensions::FindAndAssignComponentInParent(*this, _truck);
}

void CruiseControl::OnTriggerStay(Platform::Collider& other) {
    if (LayerMaskExtensions::IncludesLayer(_layerMask, other.GetGameObject().Layer()) &&
        !(_solidOnly && other.IsTrigger())) {
        _haveObstacle = true;
    }
}

void CruiseControl::Update() {
    if (TruckView* truck = _truck.Get()) {
        const GearsMode gears = truck->TargetGears();
        // Once the vehicle is found in any gear but Brake, this control gives up its claim, so a
        // Brake set later by other code is not released here.
        _braked = _braked && gears == GearsMode::Brake;
        if (_haveObstacle) {
            if (gears == GearsMode::Gears2) {
                truck->SetGears(GearsMode::Gears1);
            } else if (gears == GearsMode::Gears1 && _topGears == GearsMode::Gears1) {
                truck->SetGears(GearsMode::Brake);
                _braked = true;
            }
        } else if (gears == GearsMode::Gears1 && _topGears == GearsMode::Gears2) {
            truck->SetGears(GearsMode::Gears2);
        } else if (_braked) {
            truck->SetGears(GearsMode::Gears1);
            _braked = false;
        }
    }
    // Cleared even with no vehicle, so an obstacle counts in the next frame only if OnTriggerStay
    // reports it again.
    _haveObstacle = false;
}

} // namespace Quorvane
