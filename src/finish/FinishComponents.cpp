/*
 * Ties finish component types to fixed string names. The strings are separate from the C++ class
 * names, so a renamed class must keep its string for existing files to load.
 */
#include "finish/FinishComponents.h"

#include "finish/FinishRulerView.h"
#include "finish/FinishSector.h"
#include "finish/PickupPizzaView.h"
#include "finish/PizzaBox.h"
#include "finish/PizzaStack.h"
#include "platform/assets/ComponentRegistry.h"

namespace Quorvane {

void RegisterFinishComponents(Platform::ComponentRegistry& registry) {
    registry.Register<PizzaBox>("PizzaBox");
    registry.Register<PizzaStack>("PizzaStack");
    registry.Register<PickupPizzaView>("PickupPizzaView");
    registry.Register<FinishSector>("FinishSector");
    registry.Register<FinishRulerView>("FinishRulerView");
}

} // namespace Quorvane
