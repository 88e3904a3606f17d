/*
 * Sequence step that hands one stored float to an Animator and finishes normally even when the
 * target is unset.
 */
#include "UnSec/AnimationFloatParam.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Quorvane {

void AnimationFloatParam::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
    v("_parameter", _parameter);
    v("_value", _value);
}

Platform::Routine AnimationFloatParam::Run() {
    if (_target) {
        _target->SetFloat(_parameter, _value);
    } else {
        Platform::Log::Error(
            fmt::format("AnimationFloatParam on '{}': _target is not set, so '{}' was not set to {}", Name(),
                        _parameter, _value),
            &GetGameObject());
    }
    // Nothing here waits, so this statement is what makes the function a coroutine and gives the
    // caller a Routine.
    co_return;
}

std::string AnimationFloatParam::ListDescription() const {
    // Reads like "Speed | 1.5 | Body", with "null" last when there is no target.
    return fmt::format("{0} | {1} | {2}", _parameter, _value, NameOf(_target.Get()));
}

} // namespace Quorvane
