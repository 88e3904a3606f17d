#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// The skin service, the tag components and the scenery effects; also makes tag files readable.
void RegisterSkinsComponents(Platform::ComponentRegistry& registry);

} // namespace Quorvane
