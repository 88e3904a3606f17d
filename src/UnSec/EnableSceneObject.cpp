/*
 * Sequence step that applies a stored on or off state to its target.
 */
#include "UnSec/EnableSceneObject.h"

#include "platform/core/FieldVisitor.h"

namespace UnSec {

void EnableSceneObject::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
    v("_enable", _enable);
}

Platform::Routine EnableSceneObject::Run() {
    // An unset target is skipped without a message.
    if (_target) {
        _target->SetActive(_enable);
    }
    co_return;
}

std::string EnableSceneObject::ListDescription() const {
    // For example "off | Door", or "on | null" without a target.
    return std::string(_enable ? "on" : "off") + " | " + NameOf(_target.Get());
}

} // namespace UnSec
