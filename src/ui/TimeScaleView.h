#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {
class Slider;
}

namespace Quorvane {

// A debug slider for the game's time scale: it shows the current scale, and moving it calls
// SetScale.
class TimeScaleView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void SetScale(float value);

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Ref<Platform::Slider> _slider;
    Platform::Subscription _changed;
};

} // namespace Quorvane
