#include "app/FramePacer.h"

#include <thread>

namespace Quorvane {

FramePacer::FramePacer(int refreshRate)
    : _period(
          std::chrono::nanoseconds(1'000'000'000LL / (refreshRate > 0 ? refreshRate : DefaultRefreshRate))) {}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now) {
    if (!_started || now >= _due + _period) {
        // The first frame, or one that ran past its slot: the cadence starts again from here.
        _started = true;
        _due = now;
        return now;
    }
    _due += _period;
    return _due;
}

void FramePacer::Wait() {
    const Clock::time_point next = Next(Clock::now());
    std::this_thread::sleep_until(next);
}

} // namespace Quorvane
