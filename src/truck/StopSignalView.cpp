/*
 * Samples braking in both the physics step and the frame update, and lets the frame update alone
 * switch the objects from what was sampled.
 */
#include "truck/StopSignalView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void StopSignalView::Fields(Platform::FieldVisitor& v) {
    v("_lightOn", _lightOn);
    v("_lightOff", _lightOff);
    v("_minLightTime", _minLightTime);
}

void StopSignalView::Awake() {
    ComponentExtensions::FindAndAssignComponentInParent(*this, _truck);
}

void StopSignalView::NoteBraking() {
    const TruckView* truck = _truck.Get();
    // The time is renewed on each braking sample, so the minimum runs from the last one: braking
    // last seen at 10.0 with 0.2 keeps the light until 10.2.
    if (truck != nullptr && truck->Breaking()) {
        _hasBraked = true;
        _lightTimeEnabled = Platform::Time::RealtimeSinceStartup();
    }
}

void StopSignalView::FixedUpdate() {
    NoteBraking();
}

void StopSignalView::Update() {
    NoteBraking();
    const TruckView* truck = _truck.Get();
    // Without _hasBraked, the initial time of 0 could light the lamps just after startup.
    _light = _hasBraked && ((truck != nullptr && truck->Breaking()) ||
                            Platform::Time::RealtimeSinceStartup() - _lightTimeEnabled < _minLightTime);
    ComponentExtensions::SetActive(_lightOn, _light);
    ComponentExtensions::SetActive(_lightOff, !_light);
}

} // namespace Quorvane
