#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "sound/SpeedBand.h"

namespace Platform {
class AudioSource;
}

namespace Quorvane {

class TruckView;

// The engine's hum: a looping source whose pitch and volume follow the truck's forward speed
// through a band. Placed beside the truck's TruckView.
class SpeedLoopSound final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override {
        v("_source", _source);
        v("_band", _band);
    }

    const SpeedBand& Band() const { return _band; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Platform::Ref<Platform::AudioSource> _source;
    Platform::Ref<TruckView> _truck;
    SpeedBand _band;
};

} // namespace Quorvane
