#pragma once

#include "core/CompleteType.h"

namespace Quorvane::Services {

// The extra payload of a level-completed analytics event. Written compact, members in this order:
// {"time":42.5,"complete_type":"Normal"}.
struct LevelCompletedData {
    // Seconds since the level's road path registered; 0 for a skip.
    float Time = 0.0f;
    Services::CompleteType CompleteType = Services::CompleteType::Normal;

    template <class V>
    void Fields(V& v) {
        v("time", Time);
        v("complete_type", CompleteType);
    }
};

} // namespace Quorvane::Services
