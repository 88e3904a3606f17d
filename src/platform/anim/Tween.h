#pragma once

#include "platform/anim/Ease.h"
#include "platform/anim/TweenHandle.h"
#include "platform/math/Math.h"

#include <cstddef>
#include <functional>

namespace Platform {

class Object;

// Value tweens, stepped once per frame by the current engine's TweenRunner:
//   Tween::Float(this, 0.0f, 1.0f, _duration, [this](float v) { SetDissolve(v); })
//       .SetEase(Ease::InOutQuad)
//       .OnComplete([this] { Done(); });
//   co_await Tween::Float(this, 0.0f, 1.0f, 0.5f, setter);
// The setter is called once per frame from the next frame on, the last time with exactly `to`, then
// the completion callback. Time is game time unless SetUnscaledTime; a duration of 0 ends on the
// next step. Starting a tween on a key kills the key's earlier tweens; a tween whose key has been
// destroyed stops silently (no setter, no completion). A null key is no key.
class Tween {
public:
    static TweenHandle Float(const Object* key, float from, float to, float duration,
                             std::function<void(float)> setter);
    static TweenHandle Vector(const Object* key, const Vector3& from, const Vector3& to, float duration,
                              std::function<void(const Vector3&)> setter);
    // Stops every tween on the key with no callbacks; returns how many there were.
    static int Kill(const Object* key);
    static bool IsTweening(const Object* key);
    static std::size_t ActiveCount();
};

} // namespace Platform
