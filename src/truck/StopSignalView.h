#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Quorvane {

class TruckView;

// Brake lights: the "on" objects show while the vehicle brakes and for at least `_minLightTime`
// real seconds after, the "off" objects the rest of the time.
class StopSignalView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    bool LightOn() const { return _light; }

protected:
    // Finds the vehicle on this object or its parents.
    void Awake() override;
    // A brake that lasts one physics step between two frames still counts.
    void FixedUpdate() override;
    void Update() override;

private:
    void NoteBraking();

    std::vector<Platform::Ref<Platform::GameObject>> _lightOn;
    std::vector<Platform::Ref<Platform::GameObject>> _lightOff;
    float _minLightTime = 0.2f;

    Platform::Ref<TruckView> _truck;
    bool _light = false;
    bool _hasBraked = false;
    float _lightTimeEnabled = 0.0f;
};

} // namespace Quorvane
