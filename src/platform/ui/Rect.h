#pragma once

#include "platform/math/Math.h"

namespace Platform {

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    Vector2 min{0.0f};
    Vector2 size{0.0f};

    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    // The bottom and left edges count as inside, the top and right edges do not, so two rectangles
    // that share an edge never both contain a point on it.
    bool Contains(const Vector2& point) const {
        const Vector2 max = Max();
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace Platform
