/*
 * Fires one named trigger on an animator as a step of a sequence.
 */
#include "UnSec/TriggerAnimation.h"

#include "platform/core/FieldVisitor.h"

namespace UnSec {

void TriggerAnimation::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
    v("_trigger", _trigger);
    v("_callbackDelay", _callbackDelay);
}

Platform::Routine TriggerAnimation::Run() {
    if (_target) {
        _target->SetTrigger(_trigger);
    }
    // Reached without a target too, so the step keeps its length; zero or a negative delay ends it
    // at once.
    if (_callbackDelay > 0.0f) {
        co_await Platform::WaitForSeconds{_callbackDelay};
    }
}

std::string TriggerAnimation::ListDescription() const {
    return _trigger + " | " + NameOf(_target.Get());
}

} // namespace UnSec
