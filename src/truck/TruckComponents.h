#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// Makes the truck's component types known to scene files.
void RegisterTruckComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
