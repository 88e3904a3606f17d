#pragma once

#include "platform/core/Routine.h"

#include <functional>

namespace Quorvane {

// Timed steps: each returns a routine that the caller starts on its own behaviour
// (`StartRoutine(Routines::WaitRoutine(1.5f, [this] { Fire(); }))`), so it dies with that object.
// An empty callback is skipped.
class Routines {
public:
    // Waits `delay` seconds of game time (stands still while the time scale is 0), then calls back.
    static Platform::Routine WaitRoutine(float delay, std::function<void()> callback);
    // Waits until the next frame, then calls back.
    static Platform::Routine WaitNextFrameRoutine(std::function<void()> callback);
    // Waits while the predicate holds, asked once per frame from the next frame on, then calls back.
    // An empty predicate holds nothing up: the callback comes on the next frame.
    static Platform::Routine WaitWhileRoutine(std::function<bool()> predicate,
                                              std::function<void()> callback);
};

} // namespace Quorvane
