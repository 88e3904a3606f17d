/*
 * Serves clock values from one shared State, which the befriended Engine fills in. While a fixed
 * step runs, TimeSinceStart and DeltaTime switch to the fixed values, so the same game code works
 * in both kinds of step.
 */
#include "platform/core/Time.h"

#include "platform/core/SessionState.h"

namespace Platform {

Time::State& Time::Current() {
    static State state;
    return state;
}

// The lambda reaches State through Current, which builds it on first use, so initialiser order
// does not matter.
const bool Time::_sessionReset = SessionState::Register("Time", [] { Current() = State{}; });

float Time::TimeSinceStart() {
    const State& s = Current();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
float Time::DeltaTime() {
    const State& s = Current();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Current().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN all fail the comparison and give 0.02, so the step stays positive.
    Current().fixedDeltaTime = seconds > 0.0f ? seconds : 0.02f;
}
float Time::TimeScale() {
    return Current().timeScale;
}
void Time::SetTimeScale(float scale) {
    Current().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(Current().realtime);
}
double Time::RealtimeSinceStartupAsDouble() {
    return Current().realtime;
}
double Time::TimeAsDouble() {
    return Current().time;
}
std::uint64_t Time::FrameCount() {
    return Current().frameCount;
}
bool Time::InFixedTimeStep() {
    return Current().inFixedStep;
}
float Time::MaximumDeltaTime() {
    return Current().maximumDeltaTime;
}

} // namespace Platform
