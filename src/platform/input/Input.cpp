/*
 * Keeps touches and pointers as two separate static states, fed by reports and read by the game.
 * Touch reports change the list at once and NewFrame ages it, while pointer reports wait in a
 * queue until BeginPointerFrame replays them into the frame's state. NewFrame leaves the pointer
 * alone, so a frame that uses both needs both calls. Pointer reports can be diverted to a capture
 * list; the others are told to InputObserver when accepted.
 */
#include "platform/input/Input.h"

#include "platform/core/SessionState.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputObserver.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

namespace {
struct TouchState {
    std::vector<Touch> touches;
    TouchState() { touches.reserve(16); } // more fingers than any screen reports
};

// Built on first use, so it is ready whatever the order of static initialisation.
TouchState& State() {
    static TouchState state;
    return state;
}

// Reported events wait in `pending` until a frame takes them into `frame`. Which pointers are down
// is kept twice: as reported (to check downs and ups as they come) and as of the current frame.
struct PointerState {
    std::vector<PointerEvent> pending;
    std::vector<PointerEvent> frame;
    std::vector<int> reportedDown;
    std::vector<int> frameDown;
    Vector2 position{0.0f};
    bool wentDown = false;
    bool wentUp = false;
    // Not owned: the list must stay alive until CapturePointer replaces it or Reset clears it.
    std::vector<PointerEvent>* capture = nullptr;
    PointerState() {
        pending.reserve(64);
        frame.reserve(64);
        reportedDown.reserve(16);
        frameDown.reserve(16);
    }
};

PointerState& Pointer() {
    static PointerState state;
    return state;
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

[[maybe_unused]] const bool g_sessionReset = SessionState::Register("Input", &Input::Reset);

// The result points into the vector, so use it before anything adds or erases touches.
Touch* Find(int fingerId) {
    auto& touches = State().touches;
    auto it =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches.end() ? nullptr : &*it;
}
} // namespace

int Input::TouchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " is outside the " +
                                std::to_string(touches.size()) + " touches of this frame");
    }
    return touches[static_cast<std::size_t>(index)];
}

// A view of the live list: later touch reports or NewFrame can change or invalidate it.
std::span<const Touch> Input::Touches() {
    return State().touches;
}

void Input::SetTouches(std::span<const Touch> touches) {
    State().touches.assign(touches.begin(), touches.end());
}

void Input::BeginTouch(int fingerId, const Vector2& position) {
    InputObserver::Tell(InputObserver::Report::TouchBegin, fingerId, position);
    // Keeps one entry per finger id; a second one would never be updated, since Find returns the
    // first match.
    if (Touch* touch = Find(fingerId)) {
        touch->position = position;
        touch->phase = TouchPhase::Moved;
        return;
    }
    State().touches.push_back(Touch{fingerId, position, TouchPhase::Began});
}

void Input::MoveTouch(int fingerId, const Vector2& position) {
    Touch* touch = Find(fingerId);
    // BeginTouch tells the observer itself, so returning here keeps one report from being told as
    // both a begin and a move.
    if (touch == nullptr) {
        BeginTouch(fingerId, position);
        return;
    }
    InputObserver::Tell(InputObserver::Report::TouchMove, fingerId, position);
    touch->position = position;
    // A finger that went down this frame keeps Began so that the press is not missed.
    if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
    }
}

void Input::EndTouch(int fingerId, const Vector2& position) {
    InputObserver::Tell(InputObserver::Report::TouchEnd, fingerId, position);
    // The entry stays, marked Ended, so this frame's readers still see the lift; NewFrame erases
    // it.
    if (Touch* touch = Find(fingerId)) {
        touch->position = position;
        touch->phase = TouchPhase::Ended;
    }
}

void Input::CancelTouch(int fingerId) {
    InputObserver::Tell(InputObserver::Report::TouchCancel, fingerId, Vector2(0.0f));
    if (Touch* touch = Find(fingerId)) {
        touch->phase = TouchPhase::Canceled;
    }
}

void Input::NewFrame() {
    auto& touches = State().touches;
    // Erasing has to come before the loop, which overwrites every phase: ended touches would
    // otherwise turn Stationary and stay in the list.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
    }
}

void Input::Reset() {
    State().touches.clear();
    PointerState& pointer = Pointer();
    pointer.pending.clear();
    pointer.frame.clear();
    pointer.reportedDown.clear();
    pointer.frameDown.clear();
    pointer.position = Vector2(0.0f);
    pointer.wentDown = false;
    pointer.wentUp = false;
    pointer.capture = nullptr;
}

void Input::PointerDown(const Vector2& position, int pointerId) {
    PointerState& pointer = Pointer();
    // Tested before the duplicate check, so a capture list receives repeated downs unfiltered.
    if (pointer.capture != nullptr) {
        pointer.capture->push_back(PointerEvent{PointerPhase::Down, pointerId, position});
        return;
    }
    // A pointer reported down at (10, 10) and again at (20, 20) queues one Down and one Move, so
    // each Down is matched by a single Up.
    if (Contains(pointer.reportedDown, pointerId)) {
        PointerMove(position, pointerId);
        return;
    }
    InputObserver::Tell(InputObserver::Report::PointerDown, pointerId, position);
    pointer.reportedDown.push_back(pointerId);
    pointer.pending.push_back(PointerEvent{PointerPhase::Down, pointerId, position});
    InputDevice::Used(InputDevice::Kind::Pointer);
}

void Input::PointerMove(const Vector2& position, int pointerId) {
    if (std::vector<PointerEvent>* capture = Pointer().capture) {
        capture->push_back(PointerEvent{PointerPhase::Move, pointerId, position});
        return;
    }
    InputObserver::Tell(InputObserver::Report::PointerMove, pointerId, position);
    auto& pending = Pointer().pending;
    // Only the latest of a run of moves matters: a fast mouse cannot flood the queue.
    if (!pending.empty() && pending.back().phase == PointerPhase::Move &&
        pending.back().pointerId == pointerId) {
        // Down, Move to x 5, Move to x 9, Up is queued as Down, Move to x 9, Up. Moves on either
        // side of a press stay separate, and so do those of two pointers moving in turn.
        pending.back().position = position;
        return;
    }
    pending.push_back(PointerEvent{PointerPhase::Move, pointerId, position});
}

void Input::PointerUp(const Vector2& position, int pointerId) {
    PointerState& pointer = Pointer();
    if (pointer.capture != nullptr) {
        pointer.capture->push_back(PointerEvent{PointerPhase::Up, pointerId, position});
        return;
    }
    // Also drops the up of a pointer whose press was captured, since capture leaves reportedDown
    // unchanged.
    if (!Contains(pointer.reportedDown, pointerId)) {
        return;
    }
    InputObserver::Tell(InputObserver::Report::PointerUp, pointerId, position);
    std::erase(pointer.reportedDown, pointerId);
    pointer.pending.push_back(PointerEvent{PointerPhase::Up, pointerId, position});
}

void Input::CapturePointer(std::vector<PointerEvent>* into) {
    Pointer().capture = into;
}

void Input::BeginPointerFrame() {
    PointerState& pointer = Pointer();
    pointer.frame.clear();
    // The clear above means pending receives an empty list; without it, old events would be
    // replayed in a later frame.
    std::swap(pointer.frame, pointer.pending); // both keep their capacity
    pointer.wentDown = false;
    pointer.wentUp = false;
    // A Down and Up of pointer 1 in the same frame set both flags yet leave frameDown without it,
    // so the click shows in the flags and not in PointerPressed.
    for (const PointerEvent& event : pointer.frame) {
        pointer.position = event.position;
        if (event.phase == PointerPhase::Down) {
            pointer.wentDown = true;
            pointer.frameDown.push_back(event.pointerId);
        } else if (event.phase == PointerPhase::Up) {
            pointer.wentUp = true;
            std::erase(pointer.frameDown, event.pointerId);
        }
    }
}

// The view holds until the next BeginPointerFrame or Reset; new reports go to pending and do not
// disturb it.
std::span<const PointerEvent> Input::PointerEvents() {
    return Pointer().frame;
}

Vector2 Input::PointerPosition() {
    return Pointer().position;
}

bool Input::PointerPressed() {
    return !Pointer().frameDown.empty();
}

bool Input::PointerWentDown() {
    return Pointer().wentDown;
}

bool Input::PointerWentUp() {
    return Pointer().wentUp;
}

} // namespace Platform
