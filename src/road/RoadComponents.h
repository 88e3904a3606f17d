#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// Makes the road's component types known to scene files.
void RegisterRoadComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
