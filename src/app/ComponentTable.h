#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Quorvane {

// Every component type scene and template files may name, engine and game alike.
class ComponentTable {
public:
    static void RegisterAll(Platform::ComponentRegistry& registry);
};

} // namespace Quorvane
