#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "truck/TruckService.h"

namespace Quorvane {

class TruckView;

// A trigger volume ahead of a vehicle: while something on a layer of `_layerMask` stays inside it,
// a vehicle cruising in Gears2 drops to Gears1, and it goes back to Gears2 in the first frame with
// nothing there. Braking and neutral are never touched.
//
// A traffic car cruises in Gears1 (`_topGears`): behind something it brakes instead, and once clear
// it goes back to Gears1, never up to the truck's Gears2; only its own brake is ever released, so a
// car waiting for its launch keeps waiting. With `_solidOnly` trigger volumes (mud) are no obstacle.
class CruiseControl final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    int LayerMask() const { return _layerMask; }
    void SetLayerMask(int mask) { _layerMask = mask; }
    // Something was inside during the physics steps since the last frame.
    bool HaveObstacle() const { return _haveObstacle; }
    TruckView* Truck() const { return _truck.Get(); }

protected:
    // Finds the vehicle on this object or its parents.
    void Awake() override;
    void OnTriggerStay(Platform::Collider& other) override;
    void Update() override;

private:
    using GearsMode = Services::TruckService::Settings::GearsMode;

    int _layerMask = 0;
    GearsMode _topGears = GearsMode::Gears2;
    bool _solidOnly = false;
    Platform::Ref<TruckView> _truck;
    bool _haveObstacle = false;
    bool _braked = false; // the current Brake is this control's
};

} // namespace Quorvane
