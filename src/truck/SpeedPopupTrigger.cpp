/*
 * Watches the truck's boost and target gear each frame and shows a popup when either condition
 * begins, if that popup's own delay has passed. _boosted and _slowed keep the previous frame's
 * state to find that moment.
 */
#include "truck/SpeedPopupTrigger.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "truck/TruckView.h"
#include "ui/PopupService.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void SpeedPopupTrigger::Fields(Platform::FieldVisitor& v) {
    v("_repeatDelay", _repeatDelay);
}

void SpeedPopupTrigger::Inject(Platform::Injector& in) {
    in(_popupService);
}

void SpeedPopupTrigger::Awake() {
    ComponentExtensions::FindAndAssignComponentInParent(*this, _truck);
}

// Stamps the time only when it returns true, so refusals do not lengthen the wait: with a delay of
// 3 and a showing at 10 s, 12 s is refused and 13 s passes.
bool SpeedPopupTrigger::Due(float& lastShown) const {
    const float now = Platform::Time::TimeSinceStart();
    if (now - lastShown < _repeatDelay) {
        return false;
    }
    lastShown = now;
    return true;
}

void SpeedPopupTrigger::Update() {
    const TruckView* truck = _truck.Get();
    Services::PopupService* popups = _popupService.Get();
    if (truck == nullptr || popups == nullptr) {
        return;
    }
    const bool boosted = truck->PositiveBoost();
    // Due stays last because it stamps the time; && keeps it from running unless a boost has just
    // begun.
    if (boosted && !_boosted && Due(_highShown)) {
        popups->ShowHighSpeed();
    }
    // Updated even when Due refused, so a boost that began within the delay does not show its
    // popup late.
    _boosted = boosted;
    // Only the cruise control puts the truck into Gears1.
    const bool slowed = truck->TargetGears() == TruckView::GearsModeType::Gears1;
    if (slowed && !_slowed && Due(_lowShown)) {
        popups->ShowLowSpeed();
    }
    _slowed = slowed;
}

} // namespace Quorvane
