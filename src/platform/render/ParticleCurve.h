#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace Platform {

// A multiplier over a particle's life (0 at birth, 1 at death): keys of (time, value), linear
// between them and flat beyond the first and last. No keys: 1 throughout.
struct ParticleCurve {
    std::vector<Vector2> keys;

    template <class V>
    void Fields(V& v) {
        v("_keys", keys);
    }

    // Start and end values, linear between.
    static ParticleCurve Linear(float start, float end) {
        return ParticleCurve{{Vector2(0.0f, start), Vector2(1.0f, end)}};
    }

    float Evaluate(float t) const {
        if (keys.empty()) {
            return 1.0f;
        }
        if (t <= keys.front().x) {
            return keys.front().y;
        }
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].x) {
                const float span = keys[i].x - keys[i - 1].x;
                const float f = span > 0.0f ? (t - keys[i - 1].x) / span : 1.0f;
                return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * f;
            }
        }
        return keys.back().y;
    }
};

} // namespace Platform
