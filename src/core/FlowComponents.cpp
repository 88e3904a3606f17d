#include "core/FlowComponents.h"

#include "core/LoadSelectedLevel.h"
#include "finish/FinishController.h"
#include "platform/assets/ComponentRegistry.h"
#include "ui/GameView.h"

namespace Quorvane {

void RegisterFlowComponents(Platform::ComponentRegistry& registry) {
    registry.Register<LoadSelectedLevel>("LoadSelectedLevel");
    registry.Register<FinishController>("FinishController");
    registry.Register<GameView>("GameView");
}

} // namespace Quorvane
