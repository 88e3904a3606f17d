/*
 * Applies a chosen movement preset to the injected truck settings, which other code shares.
 */
#include "ui/SettingsPresetService.h"

#include "platform/core/Log.h"
#include "platform/di/Injector.h"

namespace Quorvane::Services {

void SettingsPresetService::Inject(Platform::Injector& in) {
    in(_settings, _truckSettings);
}

void SettingsPresetService::Activate(const Settings::MovementPreset& preset) {
    // Without injection there is nothing to write to, so the preset is dropped and logged.
    if (_truckSettings == nullptr) {
        Platform::Log::ErrorFormat(
            "SettingsPresetService on '{}' was not injected; preset '{}' is not applied", Name(),
            preset.Name());
        return;
    }
    _truckSettings->Apply(preset);
}

} // namespace Quorvane::Services
