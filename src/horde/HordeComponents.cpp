/*
 * Enters the horde's component types in the registry, each under a string that equals its class
 * name without the namespace.
 */
#include "horde/HordeComponents.h"

#include "horde/HordePack.h"
#include "horde/HordeSection.h"
#include "horde/HordeSectionsController.h"
#include "horde/HordeService.h"
#include "horde/RagDollController.h"
#include "horde/TriggerDetector.h"
#include "horde/ZombieAttachPoint.h"
#include "horde/ZombieBodyAnimation.h"
#include "horde/ZombieView.h"
#include "platform/assets/ComponentRegistry.h"

namespace Quorvane {

// Scene files refer to the strings, so a renamed class can keep its old string here, while a
// changed string cuts off scenes that still use the old one.
void RegisterHordeComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Services::HordeService>("HordeService");
    registry.Register<HordeSection>("HordeSection");
    registry.Register<HordeSectionsController>("HordeSectionsController");
    registry.Register<HordePack>("HordePack");
    registry.Register<ZombieView>("ZombieView");
    registry.Register<TriggerDetector>("TriggerDetector");
    registry.Register<ZombieBodyAnimation>("ZombieBodyAnimation");
    registry.Register<RagDollController>("RagDollController");
    registry.Register<ZombieAttachPoint>("ZombieAttachPoint");
}

} // namespace Quorvane
