#include "truck/CruiseControl.h"

#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"
#include "util/LayerMaskExtensions.h"

namespace Quorvane {

using GearsMode = TruckView::GearsModeType;

void CruiseControl::Fields(Platform::FieldVisitor& v) {
    v("_layerMask", _layerMask);
}

void CruiseControl::Awake() {
    ComponentExtensions::FindAndAssignComponentInParent(*this, _truck);
}

void CruiseControl::OnTriggerStay(Platform::Collider& other) {
    if (LayerMaskExtensions::IncludesLayer(_layerMask, other.GetGameObject().Layer())) {
        _haveObstacle = true;
    }
}

void CruiseControl::Update() {
    if (TruckView* truck = _truck.Get()) {
        if (_haveObstacle && truck->TargetGears() == GearsMode::Gears2) {
            truck->SetGears(GearsMode::Gears1);
        } else if (!_haveObstacle && truck->TargetGears() == GearsMode::Gears1) {
            truck->SetGears(GearsMode::Gears2);
        }
    }
    _haveObstacle = false;
}

} // namespace Quorvane
