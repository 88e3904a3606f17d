#pragma once

#include "truck/TruckView.h"

namespace Quorvane {

// A traffic car's vehicle: the truck's drive step with the car's own controller. The player's brake
// is for the truck alone.
class CarView final : public TruckView {
public:
    void Fields(Platform::FieldVisitor& v) override;

    float MaxSpeed() const override { return _maxSpeedOverride; }

protected:
    bool BrakesForPlayer() const override { return false; }

private:
    float _maxSpeedOverride = 20.0f;
};

} // namespace Quorvane
