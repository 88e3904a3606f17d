#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// Makes the game core's component types known to scene files.
void RegisterCoreComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
