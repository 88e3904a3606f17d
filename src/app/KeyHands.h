#pragma once

#include "app/AutoSteer.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"

#include <optional>
#include <vector>

namespace Quorvane {

class TruckView;

// The automatic player on the keyboard: AutoSteer decides as ever, but the finger it drags is
// taken before it reaches the game and turned into the Left and Right keys a person would hold,
// so the run is steered through the keys' path alone (`--autoplay=keys`).
class KeyHands {
public:
    // The finger offset, in AutoSteer's finger travel, below which no key is held.
    static constexpr float DeadBand = 0.12f;
    // AutoSteer's full finger travel (pixels).
    static constexpr float FingerTravel = 150.0f;

    KeyHands(Services::RoadPathService& road, float roadWidth);

    // Once per frame while a run is under way; `truck` may be null between runs.
    void Frame(const TruckView* truck);
    // Lets go of every key (end of a run).
    void Release();
    void Aim(float lane) { _steer.Aim(lane); }
    // The key held now, if any.
    std::optional<Platform::Keyboard::Key> Held() const { return _held; }

private:
    void Hold(std::optional<Platform::Keyboard::Key> key);

    AutoSteer _steer;
    std::vector<Platform::PointerEvent> _finger;
    bool _down = false;
    float _pressX = 0.0f;
    float _x = 0.0f;
    std::optional<Platform::Keyboard::Key> _held;
};

} // namespace Quorvane
