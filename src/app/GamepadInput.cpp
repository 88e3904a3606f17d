/*
 * Translates SDL's game-controller events into calls on Platform::Gamepad. Handle sorts the
 * events: device events open or close entries of _pads and report the new count, while button and
 * axis events go through ButtonOf and AxisOf into the engine's own enumerations. Those calls carry
 * no pad identity, so input from several pads arrives as if from one. _pads owns an open SDL
 * handle for each pad in it.
 */
#include "app/GamepadInput.h"

#include "platform/core/Log.h"
#include "platform/input/Gamepad.h"

#include <SDL.h>
#include <algorithm>
#include <optional>

namespace Quorvane {

namespace {

using Button = Platform::Gamepad::Button;
using Axis = Platform::Gamepad::Axis;

// Buttons with no counterpart here, such as the guide button and the stick clicks, give nullopt,
// and Handle then drops them.
std::optional<Button> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return Button::A;
    case SDL_CONTROLLER_BUTTON_B:
        return Button::B;
    case SDL_CONTROLLER_BUTTON_X:
        return Button::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return Button::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return Button::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return Button::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Button::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Button::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Button::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Button::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Button::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Button::DpadRight;
    default:
        return std::nullopt;
    }
}

std::optional<Axis> AxisOf(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return Axis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return Axis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return Axis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return Axis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return Axis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return Axis::TriggerRight;
    default:
        return std::nullopt;
    }
}

} // namespace

GamepadInput::GamepadInput() {
    // SDL counts how often a subsystem is started, so the result is kept and the destructor quits
    // only what was started here.
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started) {
        Platform::Log::WarningFormat("no gamepads: {}", SDL_GetError());
    }
    _pads.reserve(4);
}

GamepadInput::~GamepadInput() {
    // The handles belong to the running subsystem, so they are closed before it is quit.
    for (SDL_GameController* pad : _pads) {
        SDL_GameControllerClose(pad);
    }
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// An added event carries an index into SDL's current device list, whereas Removed gets an instance
// id. The two numbers are not interchangeable.
void GamepadInput::Added(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        Platform::Log::WarningFormat("a gamepad was plugged in but cannot be opened: {}", SDL_GetError());
        return;
    }
    // SDL reports a pad again when it was already open: it is the same pad.
    if (std::find(_pads.begin(), _pads.end(), pad) != _pads.end()) {
        // SDL counts opens per controller. This close takes back only the extra open made above;
        // without it the single close in Removed would leave the pad open.
        SDL_GameControllerClose(pad);
        return;
    }
    _pads.push_back(pad);
    Platform::Gamepad::SetConnected(Count());
}

void GamepadInput::Removed(int instanceId) {
    // The list keeps only handles, so each one is asked for its joystick's instance id. An id that
    // matches none, such as that of a pad that failed to open, changes nothing.
    const auto it = std::find_if(_pads.begin(), _pads.end(), [&](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId;
    });
    if (it == _pads.end()) {
        return;
    }
    // Closed before the erase, which invalidates the iterator.
    SDL_GameControllerClose(*it);
    _pads.erase(it);
    Platform::Gamepad::SetConnected(Count());
}

bool GamepadInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Added(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Removed(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const std::optional<Button> button = ButtonOf(event.cbutton.button)) {
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                Platform::Gamepad::ButtonDown(*button);
            } else {
                Platform::Gamepad::ButtonUp(*button);
            }
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (const std::optional<Axis> axis = AxisOf(event.caxis.axis)) {
            // SDL's sticks run from -32768 to 32767 and its triggers from 0 to 32767. So 32767
            // becomes 1.0, 16384 about 0.5, and the lowest stick value about -1.00003.
            Platform::Gamepad::SetAxis(*axis, static_cast<float>(event.caxis.value) / 32767.0f);
        }
        return true;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION:
        return true; // the game-controller events above carry the same
    default:
        return false;
    }
}

} // namespace Quorvane
