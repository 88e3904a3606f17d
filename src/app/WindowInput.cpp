/*
 * Sorts each SDL event by type and passes it on as pointer, touch, key or text input of the
 * engine, or as a call of one of the hooks. Mouse and finger positions are first turned into
 * drawable pixels counted from the bottom left, so SetWindowSize has to follow the window's size.
 * A press is offered to the overlay hook first; if taken, the mouse flag or the finger list keeps
 * its moves and release from the game. Resizes are only noted, for the owner to collect with
 * TakeResized.
 */
#include "app/WindowInput.h"

#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiInput.h"

#include <SDL.h>
#include <algorithm>
#include <optional>
#include <utility>

namespace Quorvane {

namespace {

// Keys outside this list give nothing, so KeyEvent never sends them to the keyboard; both Enter
// keys count as one.
std::optional<Platform::Keyboard::Key> KeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_SPACE:
        return Platform::Keyboard::Key::Space;
    case SDLK_F12:
        return Platform::Keyboard::Key::F12;
    case SDLK_LEFT:
        return Platform::Keyboard::Key::Left;
    case SDLK_RIGHT:
        return Platform::Keyboard::Key::Right;
    case SDLK_UP:
        return Platform::Keyboard::Key::Up;
    case SDLK_DOWN:
        return Platform::Keyboard::Key::Down;
    case SDLK_m:
        return Platform::Keyboard::Key::M;
    case SDLK_a:
        return Platform::Keyboard::Key::A;
    case SDLK_d:
        return Platform::Keyboard::Key::D;
    case SDLK_s:
        return Platform::Keyboard::Key::S;
    case SDLK_w:
        return Platform::Keyboard::Key::W;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Platform::Keyboard::Key::Enter;
    case SDLK_TAB:
        return Platform::Keyboard::Key::Tab;
    case SDLK_ESCAPE:
        return Platform::Keyboard::Key::Escape;
    case SDLK_p:
        return Platform::Keyboard::Key::P;
    case SDLK_F1:
        return Platform::Keyboard::Key::F1;
    case SDLK_BACKQUOTE:
        return Platform::Keyboard::Key::Backquote;
    default:
        return std::nullopt;
    }
}

// Finger ids are 64-bit; the input layer's pointer ids are ints of which -1 is the mouse.
int PointerId(SDL_FingerID finger) {
    // Keeping the low 30 bits makes the id at least 0, so a finger never passes for the mouse: 5
    // stays 5, and -1 becomes 1073741823.
    return static_cast<int>(finger & 0x3fffffff);
}

// SDL gives finger positions as shares of the window from its top left, so y is flipped: on a 1080
// by 1920 screen (0.5, 0.25) becomes (540, 1440).
Platform::Vector2 FromFinger(float x, float y) {
    return {x * static_cast<float>(Platform::Screen::Width()),
            (1.0f - y) * static_cast<float>(Platform::Screen::Height())};
}

} // namespace

WindowInput::WindowInput(Hooks hooks) : _hooks(std::move(hooks)) {
    // FingerDown adds a finger only while capacity is left, so the list never reallocates while
    // events are handled.
    _overlayFingers.reserve(Platform::UiInput::MaxPresses);
}

void WindowInput::SetWindowSize(int width, int height) {
    // FromWindow divides by these, so neither may be 0.
    _windowWidth = width > 0 ? width : 1;
    _windowHeight = height > 0 ? height : 1;
}

// Window points to drawable pixels with (0, 0) at the bottom left, as the input layer counts.
Platform::Vector2 WindowInput::FromWindow(int x, int y) const {
    // Window 400 by 800, drawable 800 by 1600: both scales are 2, and the point (100, 200) becomes
    // (200, 1200).
    const float sx = static_cast<float>(Platform::Screen::Width()) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(Platform::Screen::Height()) / static_cast<float>(_windowHeight);
    return {static_cast<float>(x) * sx, static_cast<float>(_windowHeight - y) * sy};
}

// Tells the hook of changes only: minimising can bring both a minimise and a focus event, yet
// pauses once.
void WindowInput::SetPaused(bool paused) {
    if (paused != _paused) {
        _paused = paused;
        if (_hooks.applicationPause) {
            _hooks.applicationPause(paused);
        }
    }
}

bool WindowInput::OverlayHas(int finger) const {
    return std::find(_overlayFingers.begin(), _overlayFingers.end(), finger) != _overlayFingers.end();
}

// The overlay is asked before anything reaches the engine. A press it takes starts neither a touch
// nor a pointer press, and MouseMove and MouseUp go by the flag set here.
void WindowInput::MouseDown(const Platform::Vector2& at) {
    if (_hooks.overlayTakesTap && _hooks.overlayTakesTap(at)) {
        _overlayHasMouse = true;
        return;
    }
    _mouseHeld = true;
    Platform::Input::BeginTouch(MouseTouchId, at);
    Platform::Input::PointerDown(at);
}

void WindowInput::MouseMove(const Platform::Vector2& at) {
    if (_overlayHasMouse) {
        return;
    }
    if (_mouseHeld) {
        Platform::Input::MoveTouch(MouseTouchId, at);
    }
    // Sent with the button up as well, so the UI layer can follow a hovering mouse; the touch
    // moves only between press and release.
    Platform::Input::PointerMove(at);
}

void WindowInput::MouseUp(const Platform::Vector2& at) {
    // Read and cleared in one step: the release ends the overlay's hold, and the next press is
    // offered afresh.
    if (std::exchange(_overlayHasMouse, false)) {
        return;
    }
    if (std::exchange(_mouseHeld, false)) {
        Platform::Input::EndTouch(MouseTouchId, at);
    }
    Platform::Input::PointerUp(at);
}

void WindowInput::WindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        _resized = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetPaused(true);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        _minimised = true;
        SetPaused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        _minimised = false;
        SetPaused(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetPaused(false);
        break;
    default:
        break;
    }
}

void WindowInput::KeyEvent(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    // The window's own keys: F11 and Alt+Enter switch fullscreen, and go no further.
    const bool enter = event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER;
    if (event.keysym.sym == SDLK_F11 || (enter && (event.keysym.mod & KMOD_ALT) != 0)) {
        // Holding the key sends repeats, which would flip the mode back and forth.
        if (down && event.repeat == 0 && _hooks.toggleFullscreen) {
            _hooks.toggleFullscreen();
        }
        return;
    }
    Platform::InputField* field = Platform::InputField::Focused();
    if (const std::optional<Platform::Keyboard::Key> key = KeyOf(event.keysym.sym)) {
        // What is typed into a field steers nothing; a release always gets through.
        if (!down) {
            // A key held down while a field takes the focus would otherwise stay down for the
            // game.
            Platform::Keyboard::KeyUp(*key);
        } else if (field == nullptr) {
            Platform::Keyboard::KeyDown(*key);
        }
    }
    // Letters come through TextEvent; only the keys that edit or finish the text are handled
    // below, and Backspace repeats while held.
    if (!down || field == nullptr) {
        return;
    }
    if (event.keysym.sym == SDLK_BACKSPACE) {
        field->Backspace();
    } else if (event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER) {
        field->Submit();
    }
}

void WindowInput::TextEvent(const SDL_TextInputEvent& event) {
    if (Platform::InputField* field = Platform::InputField::Focused()) {
        field->TypeText(event.text);
    }
}

// Like MouseDown, but each finger is tracked by its id, so one finger on the overlay does not keep
// the others from the game.
void WindowInput::FingerDown(const SDL_TouchFingerEvent& event) {
    const int finger = PointerId(event.fingerId);
    const Platform::Vector2 at = FromFinger(event.x, event.y);
    if (_hooks.overlayTakesTap && _hooks.overlayTakesTap(at)) {
        if (_overlayFingers.size() < _overlayFingers.capacity()) {
            _overlayFingers.push_back(finger);
        }
        return;
    }
    Platform::Input::BeginTouch(finger, at);
    Platform::Input::PointerDown(at, finger);
}

void WindowInput::FingerMove(const SDL_TouchFingerEvent& event) {
    const int finger = PointerId(event.fingerId);
    if (OverlayHas(finger)) {
        return;
    }
    const Platform::Vector2 at = FromFinger(event.x, event.y);
    Platform::Input::MoveTouch(finger, at);
    Platform::Input::PointerMove(at, finger);
}

void WindowInput::FingerUp(const SDL_TouchFingerEvent& event) {
    const int finger = PointerId(event.fingerId);
    if (OverlayHas(finger)) {
        // Forgotten on release, as a later finger may come with the same id.
        std::erase(_overlayFingers, finger);
        return;
    }
    const Platform::Vector2 at = FromFinger(event.x, event.y);
    Platform::Input::EndTouch(finger, at);
    Platform::Input::PointerUp(at, finger);
}

// Returns false only for SDL_QUIT; an event of an unlisted type is ignored and the window stays
// open.
bool WindowInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        WindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        KeyEvent(event.key);
        break;
    case SDL_TEXTINPUT:
        TextEvent(event.text);
        break;
    // Touch screens also report fingers as a mouse: the finger events carry them once.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            MouseDown(FromWindow(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            MouseUp(FromWindow(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            MouseMove(FromWindow(event.motion.x, event.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
        FingerDown(event.tfinger);
        break;
    case SDL_FINGERMOTION:
        FingerMove(event.tfinger);
        break;
    case SDL_FINGERUP:
        FingerUp(event.tfinger);
        break;
    default:
        break;
    }
    return true;
}

} // namespace Quorvane
