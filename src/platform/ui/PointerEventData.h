#pragma once

#include "platform/math/Math.h"

namespace Platform {

// What a pointer handler is told; positions in screen pixels, (0, 0) at the bottom left.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position{0.0f};
    // Movement since the pointer's previous event.
    Vector2 delta{0.0f};
    // Where the pointer went down.
    Vector2 pressPosition{0.0f};
};

} // namespace Platform
