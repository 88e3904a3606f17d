#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

namespace Services {
class TruckService;
}

// Removes its object once the truck has left it behind (or, if asked, once it is ahead of the
// truck), and once the truck it saw is gone: what a finished level leaves behind goes with it.
class DestroyWhenTooFarFromTruck final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    void Update() override;

private:
    float _destroyDistance = 30.0f;
    bool _destroyWhenForward = false;
    Services::TruckService* _truckService = nullptr;
    bool _sawTruck = false;
};

} // namespace Quorvane
