#include "core/LevelFailedData.h"

#include <cmath>

namespace Quorvane::Services {

float LevelFailedData::ToLevelPercent(float levelProgress) {
    const float scaled = levelProgress * 10000.0f;
    if (!std::isfinite(scaled)) {
        return 0.0f;
    }
    // Ties to even regardless of the floating-point rounding mode in force.
    float rounded = std::floor(scaled);
    const float fraction = scaled - rounded;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(rounded, 2.0f) != 0.0f)) {
        rounded += 1.0f;
    }
    return rounded / 100.0f;
}

} // namespace Quorvane::Services
