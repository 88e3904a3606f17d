#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// The sound components designers place in scene and template files.
void RegisterSoundComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
