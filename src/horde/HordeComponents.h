#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// Makes the horde's component types known to scene files.
void RegisterHordeComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
