#pragma once

#include "platform/anim/Ease.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>

namespace Platform {

class TweenRunner;

// Names one started tween; cheap to copy. Once the tween has completed, been killed or stopped
// with its key, the handle reads done for good (its slot may serve another tween by then; the
// handle will not touch that one). A routine can wait for it: `co_await handle;`.
class TweenHandle {
public:
    TweenHandle() = default;

    // Completed, killed, stopped with its key, or never started.
    bool IsDone() const;
    bool IsActive() const { return !IsDone(); }
    // Stops the tween where it is, with no further setter call and no completion callback.
    void Kill();

    // Settings, for the tween's next steps; ignored once it is done.
    TweenHandle& SetEase(Ease ease);
    // Unscaled time runs on while the time scale is 0.
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    // Called once, after the last setter call, when the tween reaches its end (not when killed).
    TweenHandle& OnComplete(std::function<void()> callback);

    // Awaiting from a routine resumes it in the first frame the tween is done (at once if it is).
    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(Routine::Handle routine) noexcept;
    void await_resume() const noexcept {}

private:
    friend class TweenRunner;
    TweenHandle(TweenRunner& runner, std::uint32_t slot, std::uint32_t serial);
    TweenRunner* Runner() const;

    Ref<TweenRunner> _runner;
    std::uint32_t _slot = 0;
    std::uint32_t _serial = 0;
};

} // namespace Platform
