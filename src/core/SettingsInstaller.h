#pragma once

#include "camera/CameraService.h"
#include "finish/PizzaService.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/render/RenderSettings.h"
#include "road/RoadService.h"
#include "skins/GameSkinsService.h"
#include "truck/TruckService.h"
#include "ui/SettingsPresetService.h"

namespace Platform {
class Container;
}

namespace Quorvane {

// The designer's settings asset (assets/settings.json): each record is bound as an instance of
// its own type, and the world's look (fog, sky, light) becomes the renderer's; the skins' settings
// then override the fog and the sky.
class SettingsInstaller {
public:
    template <class V>
    void Fields(V& v) {
        v("_cameraSettings", _cameraSettings);
        v("_roadSettings", _roadSettings);
        v("_truckSettings", _truckSettings);
        v("_hordeSettings", _hordeSettings);
        v("_pizzaSettings", _pizzaSettings);
        v("_zombieSettings", _zombieSettings);
        v("_renderSettings", _renderSettings);
        v("_settingsPresets", _settingsPresets);
        v("_skinsSettings", _skinsSettings);
    }

    void InstallBindings(Platform::Container& container);
    const Services::RoadService::Settings& RoadSettings() const { return _roadSettings; }
    const Services::TruckService::Settings& TruckSettings() const { return _truckSettings; }
    const Services::GameSkinsService::Settings& SkinsSettings() const { return _skinsSettings; }

private:
    Services::CameraService::Settings _cameraSettings;
    Services::RoadService::Settings _roadSettings;
    Services::TruckService::Settings _truckSettings;
    Services::HordeService::Settings _hordeSettings;
    Services::PizzaService::Settings _pizzaSettings;
    ZombieView::Settings _zombieSettings;
    Platform::RenderSettings::Values _renderSettings;
    Services::SettingsPresetService::Settings _settingsPresets;
    Services::GameSkinsService::Settings _skinsSettings;
};

} // namespace Quorvane
