#pragma once

#include "platform/math/Math.h"

namespace Platform {

// A world-space vertex of built geometry (line strips, particle quads): colour times the
// material's, and a texture coordinate (lines: x is the distance along the line).
struct ColorVertex {
    Vector3 position{0.0f};
    Vector4 color{1.0f};
    Vector2 uv{0.0f};
};

} // namespace Platform
