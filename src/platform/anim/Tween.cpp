/*
 * Forwards the static tween calls to the current engine's TweenRunner. Starting a tween goes
 * through Current(), which creates the runner when there is none. Stopping and asking go through
 * CurrentOrNull() instead, so they create nothing and answer 0 or false without a runner.
 */
#include "platform/anim/Tween.h"

#include "platform/anim/TweenRunner.h"

namespace Platform {

TweenHandle Tween::Float(const Object* key, float from, float to, float duration,
                         std::function<void(float)> setter) {
    return TweenRunner::Current().StartFloat(key, from, to, duration, std::move(setter));
}

TweenHandle Tween::Vector(const Object* key, const Vector3& from, const Vector3& to, float duration,
                          std::function<void(const Vector3&)> setter) {
    return TweenRunner::Current().StartVector(key, from, to, duration, std::move(setter));
}

int Tween::Kill(const Object* key) {
    TweenRunner* runner = TweenRunner::CurrentOrNull();
    return runner != nullptr ? runner->Kill(key) : 0;
}

bool Tween::IsTweening(const Object* key) {
    const TweenRunner* runner = TweenRunner::CurrentOrNull();
    return runner != nullptr && runner->IsTweening(key);
}

std::size_t Tween::ActiveCount() {
    const TweenRunner* runner = TweenRunner::CurrentOrNull();
    return runner != nullptr ? runner->ActiveCount() : 0;
}

} // namespace Platform
