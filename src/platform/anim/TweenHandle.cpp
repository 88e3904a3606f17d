/*
 * Lets callers steer a tween without owning it. Each call first goes through Runner(), which gives
 * the runner only while the slot still carries this handle's serial; otherwise the call does
 * nothing.
 */
#include "platform/anim/TweenHandle.h"

#include "platform/anim/TweenRunner.h"

namespace Platform {

TweenHandle::TweenHandle(TweenRunner& runner, std::uint32_t slot, std::uint32_t serial)
    : _runner(&runner), _slot(slot), _serial(serial) {}

// The Ref covers a destroyed runner, and the serial covers a slot that has since passed to another
// tween.
TweenRunner* TweenHandle::Runner() const {
    TweenRunner* runner = _runner.Get();
    return runner != nullptr && runner->IsLive(_slot, _serial) ? runner : nullptr;
}

bool TweenHandle::IsDone() const {
    return Runner() == nullptr;
}

void TweenHandle::Kill() {
    if (TweenRunner* runner = Runner()) {
        runner->Retire(_slot);
    }
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRunner* runner = Runner()) {
        // Elapsed time is kept, so changing the curve midway can make the value jump at the next
        // step.
        runner->SlotAt(_slot).ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (TweenRunner* runner = Runner()) {
        runner->SlotAt(_slot).unscaled = unscaled;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenRunner* runner = Runner()) {
        // A slot holds one callback; a second call replaces the first.
        runner->SlotAt(_slot).onComplete = std::move(callback);
    }
    return *this;
}

// Reached only when await_ready was false. The routine is left a predicate that polls IsDone, so a
// killed tween resumes it just as a completed one does.
void TweenHandle::await_suspend(Routine::Handle routine) noexcept {
    RoutineWait& wait = routine.promise().wait;
    wait.kind = RoutineWait::Kind::Until;
    wait.frame = Detail::CurrentFrame();
    // The awaited handle lives in the routine's frame until the routine resumes.
    wait.predicateObject = this;
    wait.predicate = [](void* handle) { return static_cast<const TweenHandle*>(handle)->IsDone(); };
}

} // namespace Platform
