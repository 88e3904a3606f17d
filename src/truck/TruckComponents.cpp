#include "truck/TruckComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "truck/BaitView.h"
#include "truck/TruckController.h"
#include "truck/TruckView.h"

namespace Quorvane {

void RegisterTruckComponents(Platform::ComponentRegistry& registry) {
    registry.Register<TruckView>("TruckView");
    registry.Register<TruckController>("TruckController");
    registry.Register<BaitView>("BaitView");
}

} // namespace Quorvane
