#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace Quorvane::Services {

// The level countdown a level may use to lose a run that is too slow. It only keeps the count;
// whoever arms it subtracts the frame time and acts when it has expired.
class TimerService {
public:
    // Whole 100-nanosecond units.
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Seconds x 10,000,000 in single precision, truncated.
    static Duration FromSeconds(float seconds);

    bool Active() const { return _active; }
    void SetActive(bool active) { _active = active; }
    // May go below zero.
    Duration TimeLeft() const { return _timeLeft; }
    void SetTimeLeft(Duration timeLeft) { _timeLeft = timeLeft; }
    // Armed and run out.
    bool Expired() const { return _active && _timeLeft <= Duration::zero(); }

    // Arms the countdown with `time` seconds.
    void Start(float time);
    // Counts down, armed or not.
    void Update(float deltaTime);
    // Disarms; the time left stays as it was.
    void Stop() { _active = false; }

private:
    bool _active = false;
    Duration _timeLeft{0};
};

} // namespace Quorvane::Services
