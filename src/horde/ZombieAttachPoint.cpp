/*
 * Seats one zombie on this marker and animates its local pose to zero over the charge duration.
 * Receive starts the Charge routine; the zombie's death or Clear stops it and frees the marker.
 */
#include "horde/ZombieAttachPoint.h"

#include "horde/ZombieView.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Quorvane {

void ZombieAttachPoint::Receive(ZombieView& unit, float chargeDuration) {
    _unitDestroyed = unit.Destroyed.Subscribe([this](ZombieView&) { Unit_Destroyed(); });
    _filled = true;
    // Attaching precedes the routine because Charge reads its starting pose relative to this
    // marker.
    unit.AttachTo(GetTransform());
    unit.SetEnabled(false);
    StartRoutine(Charge(&unit, chargeDuration));
}

void ZombieAttachPoint::Unit_Destroyed() {
    _filled = false;
    StopAllRoutines();
}

void ZombieAttachPoint::Clear() {
    _filled = false;
    _unitDestroyed.Reset();
    StopAllRoutines();
}

Platform::Routine ZombieAttachPoint::Charge(Platform::Ref<ZombieView> unit, float chargeDuration) {
    const Platform::Vector3 p0 = unit->GetTransform().LocalPosition();
    const Platform::Quaternion q0 = unit->GetTransform().LocalRotation();
    _time = 0.0f;
    while (_time <= chargeDuration) {
        _time += Platform::Time::DeltaTime();
        // A zero duration gives t = 1 on the first pass, so the zombie snaps into place.
        const float t = chargeDuration > 0.0f ? std::clamp(_time / chargeDuration, 0.0f, 1.0f) : 1.0f;
        // Height closes faster than the other axes: at t 0.5, x and z have half their offset left,
        // y about 0.29.
        const float e = std::sin(t * Platform::Math::Pi * 0.5f);
        if (ZombieView* zombie = unit.Get()) {
            zombie->GetTransform().SetLocalPosition(
                Platform::Vector3(p0.x * (1.0f - t), p0.y * (1.0f - e), p0.z * (1.0f - t)));
            zombie->GetTransform().SetLocalRotation(Platform::Math::Lerp(q0, Platform::Math::Identity(), t));
        }
        co_await Platform::NextFrame{};
    }
}

} // namespace Quorvane
