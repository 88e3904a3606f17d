#pragma once

#include "app/AutoSteer.h"
#include "app/KeyHands.h"
#include "platform/core/Event.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvane {

class GameContext;
class GameViewModel;
namespace Services {
class HordeService;
class LevelsService;
class StatService;
class TruckService;
} // namespace Services

// Plays level after level as a person would: taps the play button of the start screen, lets the
// truck drive, and after a win or a loss taps the win or lose screen's button. Taps go through
// the same pointer path as a person's: only a button that is on screen and on top can be hit.
// Prints one JSON line per finished run, with the world's state hash as the run ended.
class AutoPlayer {
public:
    // The buttons it taps, by their path in the main scene.
    static constexpr const char* StartButtonPath = "Canvas/Screens/StartScreen/Play";
    static constexpr const char* WinButtonPath = "Canvas/Screens/WinScreen/Next";
    static constexpr const char* LoseButtonPath = "Canvas/Screens/LoseScreen/Retry";

    // How it plays. Pointer: taps the buttons and drags to steer, as on a phone. Keys: presses
    // Enter on each screen's button and steers with Left and Right (KeyHands), never touching the
    // pointer. Idle: taps the buttons and never steers. Watch: touches nothing and only reports the
    // runs (a replay feeds the input).
    enum class Hands { Pointer, Keys, Idle, Watch };

    AutoPlayer(GameContext& context, int runs, std::FILE* out, Hands hands = Hands::Pointer);
    // The hands `--autoplay=MODE` asks for ("" is Pointer).
    static Hands HandsFor(std::string_view mode);

    // Called with "start", "win" or "lose" on the frame a screen's button is about to be tapped,
    // with "midrun" when a run passes half of its level, and with "leap" when the horde has leapt
    // onto the truck and it brakes.
    // Where a person would tap the object at that path of a loaded scene: the screen position of its
    // rectangle's centre, when a tap there reaches it (it is shown and on top); none otherwise.
    static std::optional<Platform::Vector2> TapPoint(const char* path);

    void SetMomentHandler(std::function<void(std::string_view moment)> handler) {
        _onMoment = std::move(handler);
    }

    // Called once per frame after the engine stepped. False when a run went wrong (never finished),
    // with `error` saying which.
    [[nodiscard]] bool Frame(std::string& error);
    bool Done() const { return _finishedRuns >= _runs; }
    // Done, and with a moment handler also past the last screen's moment.
    bool Finished() const { return Done() && (!_onMoment || _nextMoment == nullptr); }

private:
    enum class State { Idle, Pressing, Running };

    bool Attach();
    void Begin();
    void Finish(const char* result, const char* reason);
    bool Idle(std::uint64_t frame, std::string& error);
    void Moment(std::string_view moment);

    GameContext& _context;
    GameViewModel* _game = nullptr;
    Services::LevelsService* _levels = nullptr;
    Services::StatService* _stats = nullptr;
    Services::TruckService* _truck = nullptr;
    Services::HordeService* _horde = nullptr;
    Hands _mode;
    std::optional<AutoSteer> _hands;
    std::optional<KeyHands> _keys;
    int _runs;
    std::FILE* _out;
    State _state = State::Idle;
    int _finishedRuns = 0;
    int _level = 0;
    std::uint64_t _stateFrame = 0;
    double _runSeconds = 0.0;
    const char* _nextButton = StartButtonPath;
    const char* _nextMoment = "start";
    Platform::Vector2 _tap{0.0f};
    double _idleSeconds = 0.0;
    std::uint64_t _idleFrames = 0;
    int _framesInReach = 0;
    double _sincePress = 1e9; // seconds since the last tap
    bool _midrunSeen = false;
    bool _leapSeen = false;
    std::function<void(std::string_view)> _onMoment;
    Platform::Subscription _levelStart;
    Platform::Subscription _win;
    Platform::Subscription _lose;
    Platform::Subscription _loadFailed;
    // What the game flow said when a level could not be loaded.
    std::string _loadFailure;
};

} // namespace Quorvane
