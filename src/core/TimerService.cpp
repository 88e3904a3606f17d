/*
 * Counts time down in whole ticks, ten million to the second: 35 seconds become 350,000,000 ticks.
 */
#include "core/TimerService.h"

#include <cmath>

namespace Quorvane::Services {

TimerService::Duration TimerService::FromSeconds(float seconds) {
    const float ticks = seconds * 10'000'000.0f;
    if (std::isnan(ticks)) {
        // NaN passes the range check below, as its comparisons are false, so it is caught first.
        return Duration::zero();
    }
    // Out-of-range floats would make the conversion undefined.
    constexpr float limit = 9.2e18f;
    if (std::fabs(ticks) >= limit) {
        return ticks > 0.0f ? Duration::max() : Duration::min();
    }
    return Duration(static_cast<std::int64_t>(ticks));
}

void TimerService::Start(float time) {
    _timeLeft = FromSeconds(time);
    _active = true;
}

void TimerService::Update(float deltaTime) {
    // Not clamped: the time left can go below zero.
    _timeLeft -= FromSeconds(deltaTime);
}

} // namespace Quorvane::Services
