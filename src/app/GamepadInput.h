#pragma once

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace Quorvane {

// Gamepads through SDL's game-controller layer (its built-in mapping database names the buttons
// of the common pads): opens each pad as it is plugged in, closes it when it is pulled out, and
// reports every connected pad's buttons and axes to the engine's Gamepad.
class GamepadInput {
public:
    // Starts SDL's game-controller subsystem; the pads already plugged in arrive as events.
    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // False when the subsystem could not start (no pads, then), with SDL's reason.
    bool Started() const { return _started; }
    // True when the event was a pad's (and is handled).
    bool Handle(const SDL_Event& event);
    int Count() const { return static_cast<int>(_pads.size()); }

private:
    void Added(int deviceIndex);
    void Removed(int instanceId);

    bool _started = false;
    std::vector<_SDL_GameController*> _pads;
};

} // namespace Quorvane
