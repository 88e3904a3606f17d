#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Quorvane {

class TruckView;

namespace Services {
class PopupService;
}

// Tells the player about the truck's speed through the in-run popups: the high-speed popup when a
// speed boost starts, the low-speed one when the cruise control changes down (a car ahead, mud).
// Each popup shows at most once per `_repeatDelay` seconds of game time, so weaving behind a car
// does not flash it.
class SpeedPopupTrigger final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

protected:
    // Finds the vehicle on this object or its parents.
    void Awake() override;
    void Update() override;

private:
    bool Due(float& lastShown) const;

    float _repeatDelay = 3.0f;

    Platform::Ref<TruckView> _truck;
    Platform::Ref<Services::PopupService> _popupService;
    bool _boosted = false;
    bool _slowed = false;
    float _highShown = -1e9f;
    float _lowShown = -1e9f;
};

} // namespace Quorvane
