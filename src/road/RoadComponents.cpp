#include "road/RoadComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "road/RoadAnchor.h"
#include "road/RoadPathController.h"
#include "road/RoadPathService.h"

namespace Quorvane {

void RegisterRoadComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Services::RoadPathService>("RoadPathService");
    registry.Register<RoadPathController>("RoadPathController");
    registry.Register<RoadAnchor>("RoadAnchor");
}

} // namespace Quorvane
