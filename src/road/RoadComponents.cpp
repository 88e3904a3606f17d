/*
 * Registers the road's component classes, each under its own name as a string. The names link
 * scene files to classes, so changing one cuts off the files that use the old name. A derived
 * controller has an entry of its own beside its base, and a new road component needs one here as
 * well.
 */
#include "road/RoadComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "road/ChunkView.h"
#include "road/FinishPositioning.h"
#include "road/LevelController.h"
#include "road/RandomLevelController.h"
#include "road/RandomLevelProfile.h"
#include "road/RandomLevelSection.h"
#include "road/RoadAnchor.h"
#include "road/RoadPathController.h"
#include "road/RoadPathService.h"

namespace Quorvane {

void RegisterRoadComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Services::RoadPathService>("RoadPathService");
    registry.Register<RoadPathController>("RoadPathController");
    registry.Register<RoadAnchor>("RoadAnchor");
    registry.Register<ChunkView>("ChunkView");
    registry.Register<LevelController>("LevelController");
    registry.Register<RandomLevelController>("RandomLevelController");
    registry.Register<RandomLevelProfile>("RandomLevelProfile");
    registry.Register<RandomLevelSection>("RandomLevelSection");
    registry.Register<FinishPositioning>("FinishPositioning");
}

} // namespace Quorvane
