#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

namespace Services {
class TruckService;
}

// Turns its object about its local vertical axis by the truck's steering angle, every frame.
class SteeringAngleView final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    Services::TruckService* _truckService = nullptr;
};

} // namespace Quorvane
