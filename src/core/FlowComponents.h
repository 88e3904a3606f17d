#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// Makes the game flow's component types known to scene files: the level-load sequence step, the
// finish and the game view.
void RegisterFlowComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
