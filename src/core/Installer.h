#pragma once

#include "platform/di/Container.h"

namespace Platform {
class Scene;
}

namespace Quorvane {

// The game's registration table: which class is bound how (single instance, scene instance,
// command factory, template factory), installed in the order below.
class Installer {
public:
    // Binds the single services, every marked service component of the main scene (also kept in
    // SingleInstances), the command factories and the template factories.
    static void InstallBindings(Platform::Container& container, Platform::Scene& mainScene,
                                const Platform::InstantiateFunction& instantiate);
};

} // namespace Quorvane
