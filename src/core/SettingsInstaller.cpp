/*
 * Passes the designer's records to the container, each under its own type, so that a class can
 * depend on just the settings it reads, as LoseCommand does with the truck's.
 */
#include "core/SettingsInstaller.h"

#include "platform/di/Container.h"

namespace Quorvane {

void SettingsInstaller::InstallBindings(Platform::Container& container) {
    container.BindInstance<Services::CameraService::Settings>(_cameraSettings);
    container.BindInstance<Services::RoadService::Settings>(_roadSettings);
    container.BindInstance<Services::TruckService::Settings>(_truckSettings);
    container.BindInstance<Services::HordeService::Settings>(_hordeSettings);
    container.BindInstance<Services::PizzaService::Settings>(_pizzaSettings);
    container.BindInstance<ZombieView::Settings>(_zombieSettings);
    container.BindInstance<Services::SettingsPresetService::Settings>(_settingsPresets);
    container.BindInstance<Services::GameSkinsService::Settings>(_skinsSettings);
    // Assigned rather than bound: this replaces the whole set of current render values, so
    // overrides must come after it.
    Platform::RenderSettings::Current() = _renderSettings;
}

} // namespace Quorvane
