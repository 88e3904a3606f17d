#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// The pizza stack's and the finish ruler's components, for scene and template files.
void RegisterFinishComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
