#pragma once

#include "platform/math/Math.h"

#include <functional>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_TextInputEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace Quorvane {

// Turns a window's SDL events into the engine's input: the mouse and fingers become pointer
// events of the UI layer and touches of the engine (the mouse while its button is held), the
// game's keys reach the keyboard (not while a text field has the focus), F11 and Alt+Enter switch
// fullscreen, typed text reaches the focused input field, and losing focus or minimising pauses the
// application. A press the advertisement overlay takes never reaches the game, nor do the moves and
// the release that follow it.
class WindowInput {
public:
    // The engine's touch id of the mouse; fingers get non-negative ids.
    static constexpr int MouseTouchId = -1;

    struct Hooks {
        // True when the overlay takes a press at that screen position (pixels, bottom left).
        std::function<bool(const Platform::Vector2&)> overlayTakesTap;
        // True when the window lost focus or was minimised, false when it is back.
        std::function<void(bool paused)> applicationPause;
        // F11 or Alt+Enter.
        std::function<void()> toggleFullscreen;
    };

    explicit WindowInput(Hooks hooks);

    // The window's size in points, against which mouse positions are given.
    void SetWindowSize(int width, int height);
    // False when the player closed the window.
    bool Handle(const SDL_Event& event);
    bool Minimised() const { return _minimised; }
    // Whether the window changed size since the last call.
    bool TakeResized() { return std::exchange(_resized, false); }

private:
    Platform::Vector2 FromWindow(int x, int y) const;
    void WindowEvent(const SDL_WindowEvent& event);
    void KeyEvent(const SDL_KeyboardEvent& event);
    void TextEvent(const SDL_TextInputEvent& event);
    void MouseDown(const Platform::Vector2& at);
    void MouseMove(const Platform::Vector2& at);
    void MouseUp(const Platform::Vector2& at);
    void FingerDown(const SDL_TouchFingerEvent& event);
    void FingerMove(const SDL_TouchFingerEvent& event);
    void FingerUp(const SDL_TouchFingerEvent& event);
    void SetPaused(bool paused);
    bool OverlayHas(int finger) const;

    Hooks _hooks;
    int _windowWidth = 1;
    int _windowHeight = 1;
    bool _minimised = false;
    bool _resized = false;
    bool _paused = false;
    bool _mouseHeld = false;
    bool _overlayHasMouse = false;
    std::vector<int> _overlayFingers;
};

} // namespace Quorvane
