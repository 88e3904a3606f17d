#pragma once

#include "horde/HordeService.h"
#include "platform/core/Behaviour.h"
#include "truck/TruckService.h"

namespace Quorvane {

// Lets every section below it fall back behind the truck as the truck speeds up: MaxGapDistance
// at the overtaking speed, proportionally more above it.
class HordeSectionsController final : public Platform::Behaviour {
public:
    void Inject(Platform::Injector& in) override;

protected:
    void FixedUpdate() override;

private:
    Services::TruckService* _truckService = nullptr;
    const Services::TruckService::Settings* _truckSettings = nullptr;
    const Services::HordeService::Settings* _hordeSettings = nullptr;
};

} // namespace Quorvane
