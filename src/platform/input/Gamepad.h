#pragma once

#include <array>
#include <cstddef>

namespace Platform {

// The player's gamepads, as one: the window reports every connected pad's buttons and axes here
// (through SDL's game-controller layout: A at the bottom, B on the right). Headless runs and phones
// have none: nothing is held and Connected is false.
class Gamepad {
public:
    enum class Button {
        A,
        B,
        X,
        Y,
        Back,
        Start,
        LeftShoulder,
        RightShoulder,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight,
        Count
    };
    // Sticks from -1 (left, up) to +1 (right, down); triggers from 0 to 1.
    enum class Axis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

    // Some pad is connected.
    static bool Connected() { return _connected > 0; }
    // The last pad was taken away during this frame.
    static bool WentAway() { return _wentAway; }
    static bool IsHeld(Button button) { return _held[Index(button)]; }
    // Went down in this frame.
    static bool WentDown(Button button) { return _down[Index(button)]; }
    static float Value(Axis axis) { return _axes[Index(axis)]; }

    // How many pads are connected now; a drop to none releases everything and counts as WentAway.
    static void SetConnected(int pads);
    static void ButtonDown(Button button);
    static void ButtonUp(Button button);
    // Clamped to the axis's range.
    static void SetAxis(Axis axis, float value);
    // Starts a frame: clears what went down and what went away in the last one.
    static void NewFrame();
    // No pad.
    static void Reset();

private:
    template <class E>
    static std::size_t Index(E value) {
        return static_cast<std::size_t>(value);
    }

    static inline int _connected = 0;
    static inline bool _wentAway = false;
    static inline std::array<bool, static_cast<std::size_t>(Button::Count)> _held{};
    static inline std::array<bool, static_cast<std::size_t>(Button::Count)> _down{};
    static inline std::array<float, static_cast<std::size_t>(Axis::Count)> _axes{};
};

} // namespace Platform
