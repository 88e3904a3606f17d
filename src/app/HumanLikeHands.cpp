#include "app/HumanLikeHands.h"

#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "truck/TruckView.h"

#include <algorithm>
#include <cmath>

namespace Quorvane {

namespace {
// AutoSteer's full finger travel (pixels).
constexpr float FingerTravel = 150.0f;
// How fast the waver wanders back towards none, per second.
constexpr float WaverReturn = 1.5f;
// Finger travel per lane unit of error, in travels, and against the truck's sideways speed, per
// lane unit per second: a person's steady hand, without AutoSteer's insistence.
constexpr float Gain = 2.0f;
constexpr float Damping = 0.8f;
} // namespace

HumanLikeHands::HumanLikeHands(Services::RoadPathService& road, float roadWidth, std::uint64_t seed)
    : _steer(road, roadWidth), _state(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {
    _reaction = MinReaction + (MaxReaction - MinReaction) * Unit();
    _waver = MinWaver + (MaxWaver - MinWaver) * Unit();
    _finger.reserve(8);
}

float HumanLikeHands::Unit() {
    // SplitMix64.
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    z ^= z >> 31U;
    return static_cast<float>(z >> 40U) / static_cast<float>(1U << 24U);
}

void HumanLikeHands::Frame(const TruckView* truck) {
    _finger.clear();
    Platform::Input::CapturePointer(&_finger);
    _steer.Frame(truck);
    Platform::Input::CapturePointer(nullptr);
    if (truck == nullptr || truck->Finished()) {
        Release();
        return;
    }
    for (const Platform::PointerEvent& event : _finger) {
        if (event.phase == Platform::PointerPhase::Down) {
            _press = event.position; // where AutoSteer put its finger down, so a person's goes there
        }
    }
    _head = (_head + 1) % MaxDelayFrames;
    _lanes[_head] = _steer.TargetLane();
    _recorded = std::min(_recorded + 1, MaxDelayFrames);

    const float dt = Platform::Time::DeltaTime();
    const float current = truck->RealRoadLane();
    const float laneSpeed = _hasLast && dt > 0.0f ? (current - _lastLane) / dt : 0.0f;
    _lastLane = current;
    _hasLast = true;
    const std::size_t late =
        dt > 0.0f ? std::min(static_cast<std::size_t>(std::lround(_reaction / dt)), MaxDelayFrames - 1) : 0;
    // Until the first reaction has passed, the aim is where the truck is.
    const float seen = late < _recorded ? _lanes[(_head + MaxDelayFrames - late) % MaxDelayFrames] : current;
    // A wandering drift: it moves about `_waver` a second and eases back.
    const float kick = (Unit() * 2.0f - 1.0f) * std::sqrt(3.0f * std::max(dt, 0.0f));
    _drift += -_drift * WaverReturn * dt + _waver * kick;
    const float error = seen + _drift - current;
    const float steer = error * Gain - laneSpeed * Damping;
    const float offset = std::clamp(steer * FingerTravel, -FingerTravel, FingerTravel);
    if (!_down) {
        const Platform::Vector2 screen = Platform::Screen::Size();
        if (_press == Platform::Vector2(0.0f)) {
            _press = Platform::Vector2(screen.x * 0.5f, screen.y * 0.25f);
        }
        Platform::Input::PointerDown(_press);
        _down = true;
    }
    Platform::Input::PointerMove(Platform::Vector2(_press.x + offset, _press.y));
}

void HumanLikeHands::Release() {
    Platform::Input::CapturePointer(&_finger);
    _steer.Release();
    Platform::Input::CapturePointer(nullptr);
    _recorded = 0;
    _hasLast = false;
    _drift = 0.0f;
    if (_down) {
        Platform::Input::PointerUp(_press);
        _down = false;
    }
}

} // namespace Quorvane
