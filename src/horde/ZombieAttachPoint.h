#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Quorvane {

class ZombieView;

// A marker on the truck that takes one charging zombie: plays its leap from where it ran to the
// marker (game time), then carries it along. Frees itself when the zombie dies.
class ZombieAttachPoint final : public Platform::Behaviour {
public:
    void Receive(ZombieView& unit, float chargeDuration);
    void Clear();
    bool Filled() const { return _filled; }
    // Game seconds the current leap has run; 0 when none runs.
    float LeapTime() const { return _time; }

private:
    Platform::Routine Charge(Platform::Ref<ZombieView> unit, float chargeDuration);
    void Unit_Destroyed();

    bool _filled = false;
    float _time = 0.0f;
    Platform::Subscription _unitDestroyed;
};

} // namespace Quorvane
