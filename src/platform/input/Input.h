#pragma once

#include "platform/math/Math.h"

#include <span>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position{0.0f}; // screen pixels
    TouchPhase phase = TouchPhase::Began;
};

// The touches of this frame. Whoever feeds input (SDL, a test, the automatic player) either sets
// the whole list with SetTouches or reports fingers one by one; NewFrame, called once at the start
// of each frame before the new events, drops the touches that ended and marks the rest stationary.
class Input {
public:
    static int TouchCount();
    // Throws std::out_of_range for an index outside 0..TouchCount() - 1.
    static Touch GetTouch(int index);
    static std::span<const Touch> Touches();

    // Replaces this frame's touches with the given ones, as they stand.
    static void SetTouches(std::span<const Touch> touches);
    // A finger went down (Began); a finger already down is moved there instead.
    static void BeginTouch(int fingerId, const Vector2& position);
    // A finger moved (Moved); an unknown finger begins.
    static void MoveTouch(int fingerId, const Vector2& position);
    // A finger was lifted (Ended) or the system took it (Canceled); unknown fingers are ignored.
    static void EndTouch(int fingerId, const Vector2& position);
    static void CancelTouch(int fingerId);

    static void NewFrame();
    // No touches at all (start-up, tests).
    static void Reset();
};

} // namespace Platform
