#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// Makes the camera folder's component types known to scene files.
void RegisterCameraComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
