/*
 * Fills a dependency container with the game's services, scene components, commands and object
 * factories. Three tables of function pointers, each entry a small template instantiated for one
 * class, hold most of the registrations, and InstallBindings runs them in turn. Between the
 * services and the commands it walks the main scene's object tree, binding the components found
 * there and passing them to SingleInstances. A new class is registered by adding it to the table
 * that fits its kind.
 */
#include "core/Installer.h"

#include "camera/CameraService.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/LoseCommand.h"
#include "core/PauseService.h"
#include "core/SingleInstances.h"
#include "core/StatService.h"
#include "core/TimerService.h"
#include "core/TruckExplodeCommand.h"
#include "core/UserDataService.h"
#include "core/WinCommand.h"
#include "finish/PizzaService.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "road/ChunkView.h"
#include "road/LevelController.h"
#include "road/RandomLevelController.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "skins/GameSkinsService.h"
#include "sound/SoundService.h"
#include "sound/SoundSettingsService.h"
#include "truck/DriftService.h"
#include "truck/DriftView.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"
#include "ui/GameView.h"
#include "ui/PopupService.h"
#include "ui/SettingsPresetService.h"
#include "ui/SpatialService.h"

#include <typeinfo>
#include <vector>

namespace Quorvane {

namespace {
using Platform::Component;
using Platform::Container;

// Plain services: one shared instance each, created on first request.
template <class T>
void Single(Container& container) {
    // Only the type is registered at this point, so a service may depend on scene components that
    // are bound later in InstallBindings.
    container.BindSingle<T>();
}
constexpr void (*SingleServices[])(Container&) = {
    &Single<GameViewModel>,          &Single<Services::UserDataService>, &Single<Services::StatService>,
    &Single<Services::TimerService>, &Single<Services::RoadService>,     &Single<Services::TruckService>,
    &Single<Services::DriftService>, &Single<Services::PizzaService>,
    &Single<Services::SoundSettingsService>,
};

// Service components of the main scene: bound by their concrete class to that very instance.
template <class T>
bool InstanceIfMatches(Container& container, Component& component) {
    // The exact runtime type is compared, so a subclass of T does not match and would need its own
    // entry. The match is also what makes the static_cast below valid.
    if (typeid(component) != typeid(T)) {
        return false;
    }
    container.BindInstance<T>(static_cast<T&>(component));
    return true;
}
// A component whose class is missing from this table is passed over by RegisterObject and gets no
// binding from the scene walk.
constexpr bool (*SceneInstances[])(Container&, Component&) = {
    &InstanceIfMatches<Services::LevelsService>,         &InstanceIfMatches<Services::PauseService>,
    &InstanceIfMatches<Services::RoadPathService>,       &InstanceIfMatches<Services::HordeService>,
    &InstanceIfMatches<Services::CameraService>,         &InstanceIfMatches<GameView>,
    &InstanceIfMatches<Services::PopupService>,          &InstanceIfMatches<Services::SpatialService>,
    &InstanceIfMatches<Services::SettingsPresetService>,
    &InstanceIfMatches<Services::GameSkinsService>,      &InstanceIfMatches<Services::SoundService>,
};

// Commands: a fresh command for every Create; their parameters go to Execute.
template <class T>
void CommandFactory(Container& container) {
    container.BindIFactory<T>();
}
constexpr void (*CommandFactories[])(Container&) = {
    &CommandFactory<Commands::WinCommand>,
    &CommandFactory<Commands::LoseCommand>,
    &CommandFactory<Commands::TruckExplodeCommand>,
};

// Visits the tree depth first. An object's components are bound on the way down, while
// SingleInstances receives them on the way back up, after those of its descendants.
void RegisterObject(Container& container, Platform::GameObject& object) {
    std::vector<Platform::Object*> kept;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        for (auto bind : SceneInstances) {
            if (bind(container, component)) {
                kept.push_back(&component);
                // Each class has one entry and types are compared exactly, so no later entry could
                // match this component.
                break;
            }
        }
    }
    for (Platform::Transform* child : object.GetTransform().Children()) {
        RegisterObject(container, child->GetGameObject());
    }
    // After the children: with duplicates, a parent wins over its children.
    SingleInstances::Add(kept);
}
} // namespace

void Installer::InstallBindings(Container& container, Platform::Scene& mainScene,
                                const Platform::InstantiateFunction& instantiate) {
    for (auto bind : SingleServices) {
        bind(container);
    }
    // Root objects are enough as starting points, because RegisterObject recurses into the
    // children.
    for (Platform::GameObject* root : mainScene.RootObjects()) {
        RegisterObject(container, *root);
    }
    for (auto bind : CommandFactories) {
        bind(container);
    }
    // All template factories receive the caller's instantiate function, so the way new objects are
    // made is decided outside this class.
    container.BindTemplateFactory<ZombieView>(instantiate);
    container.BindTemplateFactory<ChunkView>(instantiate);
    container.BindTemplateFactory<LevelController>(instantiate);
    container.BindTemplateFactory<RandomLevelController>(instantiate);
    container.BindTemplateFactory<TruckView>(instantiate);
    container.BindTemplateFactory<Platform::LineRenderer>(instantiate); // DriftView::Factory
}

} // namespace Quorvane
