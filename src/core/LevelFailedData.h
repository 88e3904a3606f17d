#pragma once

#include "core/FailReason.h"

namespace Quorvane::Services {

// The extra payload of a level-failed analytics event. Written compact, members in this order:
// {"time":12.0,"level_percent":12.5,"fail_reason":"Collision"}.
struct LevelFailedData {
    // Seconds since the level's road path registered, paused time included.
    float Time = 0.0f;
    // Progress to the finish in percent, two decimals (see ToLevelPercent).
    float LevelPercent = 0.0f;
    Services::FailReason FailReason = Services::FailReason::Unknown;

    template <class V>
    void Fields(V& v) {
        v("time", Time);
        v("level_percent", LevelPercent);
        v("fail_reason", FailReason);
    }

    // Progress 0..1 as a percentage with two decimals: progress x 10000 rounded to the nearest whole
    // number, ties to the even neighbour, then / 100, all in single precision (0.125 gives 12.5).
    static float ToLevelPercent(float levelProgress);
};

} // namespace Quorvane::Services
