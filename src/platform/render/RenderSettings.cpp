/*
 * Keeps one set of view settings for the whole program and works out fog opacity for any set
 * passed in. Current hands out a reference to the shared values, and Reset overwrites them in
 * place, so references already held see the defaults.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/SessionState.h"

#include <cmath>

namespace Platform {

namespace {
RenderSettings::Values& Storage() {
    static RenderSettings::Values values;
    return values;
}

// The game's settings set the look again when its session starts.
[[maybe_unused]] const bool g_sessionReset = SessionState::Register("RenderSettings", &RenderSettings::Reset);
} // namespace

RenderSettings::Values& RenderSettings::Current() {
    return Storage();
}

void RenderSettings::Reset() {
    Storage() = Values{};
}

float RenderSettings::FogAmount(const Values& values, float distance) {
    if (!values.fog) {
        return 0.0f;
    }
    float visible = 1.0f;
    switch (values.fogMode) {
    case FogMode::Linear: {
        const float span = values.fogEndDistance - values.fogStartDistance;
        // With fog from 60 to 260, distance 160 gives 100 / 200 = 0.5; an empty or reversed span
        // becomes a hard edge at the end distance.
        visible = span > 0.0f ? (values.fogEndDistance - distance) / span
                              : (distance < values.fogEndDistance ? 1.0f : 0.0f);
        break;
    }
    case FogMode::Exponential:
        visible = std::exp(-values.fogDensity * distance);
        break;
    case FogMode::ExponentialSquared: {
        const float d = values.fogDensity * distance;
        visible = std::exp(-d * d);
        break;
    }
    }
    // Nearer than the linear start, visible exceeds 1, hence the clamp.
    return 1.0f - Math::Clamp(visible, 0.0f, 1.0f);
}

} // namespace Platform
