#include "platform/input/Input.h"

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

TouchState& State() {
    static TouchState state;
    return state;
}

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

std::span<const Touch> Input::Touches() {
    return State().touches;
}

void Input::SetTouches(std::span<const Touch> touches) {
    State().touches.assign(touches.begin(), touches.end());
}

void Input::BeginTouch(int fingerId, const Vector2& position) {
    if (Touch* touch = Find(fingerId)) {
        touch->position = position;
        touch->phase = TouchPhase::Moved;
        return;
    }
    State().touches.push_back(Touch{fingerId, position, TouchPhase::Began});
}

void Input::MoveTouch(int fingerId, const Vector2& position) {
    Touch* touch = Find(fingerId);
    if (touch == nullptr) {
        BeginTouch(fingerId, position);
        return;
    }
    touch->position = position;
    // A finger that went down this frame keeps Began so that the press is not missed.
    if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
    }
}

void Input::EndTouch(int fingerId, const Vector2& position) {
    if (Touch* touch = Find(fingerId)) {
        touch->position = position;
        touch->phase = TouchPhase::Ended;
    }
}

void Input::CancelTouch(int fingerId) {
    if (Touch* touch = Find(fingerId)) {
        touch->phase = TouchPhase::Canceled;
    }
}

void Input::NewFrame() {
    auto& touches = State().touches;
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
    }
}

void Input::Reset() {
    State().touches.clear();
}

} // namespace Platform
