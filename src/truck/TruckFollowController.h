#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace Quorvane {

namespace Services {
class TruckService;
}

// Keeps its object level with the truck along the chosen axes: each physics step its world
// position becomes the truck's, scaled per axis by the multiplier, plus the offset.
class TruckFollowController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void FixedUpdate() override;

private:
    Platform::Vector3 _multiplier{0.0f, 0.0f, 1.0f};
    Platform::Vector3 _offset{0.0f};
    Services::TruckService* _truckService = nullptr;
};

} // namespace Quorvane
