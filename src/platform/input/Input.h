#pragma once

#include "platform/math/Math.h"

#include <span>
#include <vector>

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position{0.0f}; // screen pixels
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerPhase { Down, Move, Up };

// One pointer report: a mouse button or a finger going down, moving or coming up.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    int pointerId = -1;
    Vector2 position{0.0f}; // screen pixels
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
    // No touches and no pointer at all (start-up, tests).
    static void Reset();

    // The pointer: the mouse (MousePointerId) or fingers (their finger ids), in screen pixels with
    // (0, 0) at the bottom left. Whoever feeds input reports pointer events between frames; they
    // queue up until the frame that takes them (BeginPointerFrame, run by the UI's input module at
    // the start of each frame), so a press and release within one frame are both seen.
    static constexpr int MousePointerId = -1;
    // A pointer went down; one already down moves there instead.
    static void PointerDown(const Vector2& position, int pointerId = MousePointerId);
    // A pointer moved, pressed or not (a mouse hovers).
    static void PointerMove(const Vector2& position, int pointerId = MousePointerId);
    // A pointer came up; one that is not down is ignored.
    static void PointerUp(const Vector2& position, int pointerId = MousePointerId);

    // While `into` is set, pointer reports go there instead and change nothing (a player made of
    // code that turns another's finger into keys); null ends it.
    static void CapturePointer(std::vector<PointerEvent>* into);

    // Makes the events reported since the last call this frame's, in order, and updates the state
    // below from them. Called once per frame.
    static void BeginPointerFrame();
    static std::span<const PointerEvent> PointerEvents();
    // Where the last pointer event of any pointer was.
    static Vector2 PointerPosition();
    // Some pointer is down after this frame's events.
    static bool PointerPressed();
    // Some pointer went down, or came up, during this frame's events.
    static bool PointerWentDown();
    static bool PointerWentUp();
};

} // namespace Platform
