#pragma once

#include "platform/core/Behaviour.h"
#include "truck/TruckService.h"

#include <span>
#include <string>
#include <vector>

namespace Quorvane::Services {

// Movement presets for testers: named sets of truck values that the debug screen applies to the
// shared truck settings for the rest of the process.
class SettingsPresetService final : public Platform::Behaviour {
public:
    class Settings {
    public:
        class MovementPreset {
        public:
            const std::string& Name() const { return _name; }
            float BaitDistance() const { return _baitDistance; }
            // Carried for the designer; the truck does not take them.
            float SteeringCurve() const { return _steeringCurve; }
            float MaxSpeed() const { return _maxSpeed; }

            template <class V>
            void Fields(V& v) {
                v("_name", _name);
                v("_baitDistance", _baitDistance);
                v("_steeringCurve", _steeringCurve);
                v("_maxSpeed", _maxSpeed);
            }

        private:
            std::string _name;
            float _baitDistance = 0.0f;
            float _steeringCurve = 0.0f;
            float _maxSpeed = 0.0f;
        };

        std::span<const MovementPreset> MovementPresets() const { return _movementPresets; }

        template <class V>
        void Fields(V& v) {
            v("_movementPresets", _movementPresets);
        }

    private:
        std::vector<MovementPreset> _movementPresets;
    };

    void Inject(Platform::Injector& in) override;

    const Settings* PresetSettings() const { return _settings; }
    // The truck takes the preset's bait distance from now on.
    void Activate(const Settings::MovementPreset& preset);

private:
    Settings* _settings = nullptr;
    TruckService::Settings* _truckSettings = nullptr;
};

} // namespace Quorvane::Services
