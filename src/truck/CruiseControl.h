#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Quorvane {

class TruckView;

// A trigger volume ahead of a vehicle: while something on a layer of `_layerMask` stays inside it,
// a vehicle cruising in Gears2 drops to Gears1, and it goes back to Gears2 in the first frame with
// nothing there. Braking and neutral are never touched.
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
    int _layerMask = 0;
    Platform::Ref<TruckView> _truck;
    bool _haveObstacle = false;
};

} // namespace Quorvane
