/*
 * Enters the core's components in the registry under fixed strings, which stand apart from the
 * class names: renaming a class here does not rename its entry.
 */
#include "core/CoreComponents.h"

#include "core/LevelsService.h"
#include "core/PauseController.h"
#include "core/PauseService.h"
#include "core/TimerLoseController.h"
#include "platform/assets/ComponentRegistry.h"

namespace Quorvane {

void RegisterCoreComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Services::LevelsService>("LevelsService");
    registry.Register<Services::PauseService>("PauseService");
    registry.Register<PauseController>("PauseController");
    registry.Register<TimerLoseController>("TimerLoseController");
}

} // namespace Quorvane
