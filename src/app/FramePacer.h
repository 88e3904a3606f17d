#pragma once

#include <chrono>

namespace Quorvane {

// Holds a window's loop to the display's rate where vsync cannot: after each frame it sleeps until
// one refresh period has passed since the previous frame was due, so an idle screen costs one frame
// of work per refresh instead of every core. A frame that ran late starts the count again rather
// than making the next frames hurry to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // A display that does not tell its rate is taken for 60 Hz.
    static constexpr int DefaultRefreshRate = 60;

    // `refreshRate` in Hz; 0 or less: the default.
    explicit FramePacer(int refreshRate);

    std::chrono::nanoseconds Period() const { return _period; }
    // When the frame that ended at `now` lets the next one start.
    Clock::time_point Next(Clock::time_point now);
    // Sleeps until Next(now).
    void Wait();

private:
    std::chrono::nanoseconds _period;
    Clock::time_point _due{};
    bool _started = false;
};

} // namespace Quorvane
