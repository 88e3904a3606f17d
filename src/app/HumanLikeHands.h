#pragma once

#include "app/AutoSteer.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorvane {

class TruckView;

// A person's hands on the automatic player's decisions: AutoSteer sees the road and picks a lane as
// ever, but its finger is taken before it reaches the game; the finger the game gets steers for the
// lane AutoSteer chose a reaction time ago, and its aim wavers around it. The reaction time, how much
// the aim wavers and the waver itself come from the seed alone (never from the game's generator), so
// one seed plays one way every time.
class HumanLikeHands {
public:
    // The reaction times and waver amplitudes seeds draw from.
    static constexpr float MinReaction = 0.2f;
    static constexpr float MaxReaction = 0.5f;
    // In road-lane units (1 is half the road's width).
    static constexpr float MinWaver = 0.03f;
    static constexpr float MaxWaver = 0.12f;
    // The longest reaction the delay line holds, in frames.
    static constexpr std::size_t MaxDelayFrames = 64;

    HumanLikeHands(Services::RoadPathService& road, float roadWidth, std::uint64_t seed);

    // Once per frame while a run is under way; `truck` may be null between runs.
    void Frame(const TruckView* truck);
    // Lifts the finger (end of a run).
    void Release();
    void Aim(float lane) { _steer.Aim(lane); }

    float Reaction() const { return _reaction; }
    float Waver() const { return _waver; }

private:
    // A uniform draw in [0, 1) from the hands' own generator.
    float Unit();

    AutoSteer _steer;
    std::uint64_t _state;
    float _reaction;
    float _waver;
    std::vector<Platform::PointerEvent> _finger;
    // AutoSteer's chosen lanes of the last frames, newest at _head.
    std::array<float, MaxDelayFrames> _lanes{};
    std::size_t _head = 0;
    std::size_t _recorded = 0;
    bool _down = false;
    Platform::Vector2 _press{0.0f};
    bool _hasLast = false;
    float _lastLane = 0.0f;
    // The waver: a drift of the aim that wanders and eases back towards none.
    float _drift = 0.0f;
};

} // namespace Quorvane
