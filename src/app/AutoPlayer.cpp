#include "app/AutoPlayer.h"

#include "app/WorldStateHash.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/StatService.h"
#include "horde/HordeService.h"
#include "platform/assets/SceneFileLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiNavigation.h"
#include "road/RoadPathService.h"
#include "road/RoadService.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <fmt/format.h>

namespace Quorvane {

namespace {
// A person takes a moment to tap once a screen is up (its show animation has run by then).
constexpr std::uint64_t FramesBeforeStart = 45;
// A button must have been in reach this long before a tap: a screen that fades in becomes
// tappable at once, but a person reacts to what they see.
constexpr int FramesInReach = 30;
// A tap that started nothing is tried again after this long (the screen may have been moving).
constexpr double RetapSeconds = 2.0;
// No button to tap for this long means the screens are broken. The waits above count frames, so
// the timeout also waits for enough of them: at a frame time near a second they take over a minute.
constexpr double IdleTimeout = 60.0;
constexpr std::uint64_t IdleTimeoutFrames = 2 * (FramesBeforeStart + FramesInReach);
// The lane a run starts aiming for is the player's choice: drawn from the session seed and the run.
constexpr float StartLaneRange = 0.5f;

float StartLane(std::int32_t seed, int run) {
    // SplitMix64 of (seed, run): the player's draws never touch the game's generator.
    std::uint64_t z = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 32U) +
                      static_cast<std::uint32_t>(run) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    z ^= z >> 31U;
    const float unit = static_cast<float>(z >> 40U) / static_cast<float>(1U << 24U); // 0..1
    return (unit * 2.0f - 1.0f) * StartLaneRange;
}
// A run that has not ended by then never will (the longest levels last about a minute).
constexpr double RunTimeout = 600.0;
} // namespace

AutoPlayer::AutoPlayer(GameContext& context, int runs, std::FILE* out, Hands hands)
    : _context(context), _mode(hands), _runs(runs), _out(out) {}

AutoPlayer::Hands AutoPlayer::HandsFor(std::string_view mode) {
    if (mode == "keys") {
        return Hands::Keys;
    }
    return mode == "idle" ? Hands::Idle : Hands::Pointer;
}

bool AutoPlayer::Attach() {
    if (_game != nullptr) {
        return true;
    }
    Platform::Container* container = _context.GetContainer();
    if (container == nullptr) {
        return false; // a level opened on its own: the main scene is still on its way
    }
    _game = &container->Resolve<GameViewModel>();
    _levels = &container->Resolve<Services::LevelsService>();
    _stats = &container->Resolve<Services::StatService>();
    _truck = &container->Resolve<Services::TruckService>();
    _horde = &container->Resolve<Services::HordeService>();
    const float roadWidth = container->Resolve<Services::RoadService::Settings>().RoadWidth();
    if (_mode == Hands::Pointer) {
        _hands.emplace(container->Resolve<Services::RoadPathService>(), roadWidth);
    } else if (_mode == Hands::Keys) {
        _keys.emplace(container->Resolve<Services::RoadPathService>(), roadWidth);
    }
    // However a level starts (the start button, or a launcher forcing it), a run begins.
    _levelStart = _game->LevelStart.Subscribe([this](const std::function<void()>&) { Begin(); });
    _win = _game->Win.Subscribe([this] { Finish("win", nullptr); });
    _lose = _game->Lose.Subscribe([this] {
        const std::string reason(Platform::EnumName(_game->LastFailReason()));
        Finish("lose", reason.empty() ? "Unknown" : reason.c_str());
    });
    // A level that cannot be loaded ends the play at once: every later start would fail alike.
    _loadFailed = _game->LoadFailed.Subscribe([this](const std::string& message) {
        if (_loadFailure.empty()) {
            _loadFailure = message;
        }
    });
    if (_game->CurrentRunState() == GameViewModel::RunState::LoadFailed) {
        _loadFailure = fmt::format("Level '{}' could not be loaded", _game->SelectedLevel());
    }
    _stateFrame = Platform::Time::FrameCount();
    if (!_game->SelectedLevel().empty()) {
        Begin(); // a launcher started its level before we were listening
    }
    return true;
}

void AutoPlayer::Begin() {
    _level = _levels->VisibleCurrentLevel();
    _state = State::Running;
    _midrunSeen = false;
    _leapSeen = false;
    _runSeconds = 0.0;
    _stateFrame = Platform::Time::FrameCount();
    const float lane = StartLane(Platform::Random::SessionSeed(), _finishedRuns);
    if (_hands) {
        _hands->Aim(lane);
    }
    if (_keys) {
        _keys->Aim(lane);
    }
}

bool AutoPlayer::Frame(std::string& error) {
    if (!Attach()) {
        return true;
    }
    if (!_loadFailure.empty()) {
        error = _loadFailure;
        return false;
    }
    const std::uint64_t frame = Platform::Time::FrameCount();
    if (_state != State::Running) {
        return Idle(frame, error);
    }
    if (_hands) {
        _hands->Frame(_truck->Truck());
    }
    if (_keys) {
        _keys->Frame(_truck->Truck());
    }
    if (!_midrunSeen && _stats->LevelProgress() >= 0.5f) {
        _midrunSeen = true;
        Moment("midrun");
    }
    // The charge brakes the truck once the first zombies have landed on it.
    const TruckView* truck = _truck->Truck();
    if (!_leapSeen && _horde->Charging() && truck != nullptr &&
        truck->TargetGears() == TruckView::GearsModeType::Brake) {
        _leapSeen = true;
        Moment("leap");
    }
    // Summed frame by frame: a window's frame times vary, and one slow frame must not stand for all.
    _runSeconds += static_cast<double>(Platform::Time::UnscaledDeltaTime());
    if (_runSeconds > RunTimeout && _mode != Hands::Watch) { // a person may take their time
        error = fmt::format("the run of level {} ('{}') did not end within {} s", _level,
                            _game->SelectedLevel(), RunTimeout);
        return false;
    }
    return true;
}

bool AutoPlayer::Idle(std::uint64_t frame, std::string& error) {
    const double step = static_cast<double>(Platform::Time::UnscaledDeltaTime());
    if (_state == State::Pressing) {
        // The release completes the tap on the next frame.
        if (_mode == Hands::Keys) {
            Platform::Keyboard::KeyUp(Platform::Keyboard::Key::Enter);
        } else {
            Platform::Input::PointerUp(_tap);
        }
        _state = State::Idle;
        _sincePress = 0.0;
        return true;
    }
    if (Done() && (!_onMoment || _nextMoment == nullptr)) {
        return true;
    }
    _idleSeconds += step;
    ++_idleFrames;
    _sincePress += step;
    if (_idleSeconds > IdleTimeout && _idleFrames > IdleTimeoutFrames && _mode != Hands::Watch) {
        error = fmt::format("no button to tap: '{}' was not on screen within {} s", _nextButton, IdleTimeout);
        return false;
    }
    if (frame - _stateFrame < FramesBeforeStart || _sincePress < RetapSeconds) {
        return true;
    }
    const std::optional<Platform::Vector2> at = TapPoint(_nextButton);
    _framesInReach = at ? _framesInReach + 1 : 0;
    if (_framesInReach < FramesInReach) {
        return true;
    }
    if (_nextMoment != nullptr) {
        Moment(_nextMoment);
        _nextMoment = nullptr;
    }
    if (Done() || _mode == Hands::Watch) {
        return true; // the last screen is only looked at; a replay presses for itself
    }
    _tap = *at;
    _framesInReach = 0;
    if (_mode == Hands::Keys) {
        // Enter presses the screen's primary button: it must be the one a person would tap.
        const Platform::Button* target = Platform::UiNavigation::Target();
        const Platform::GameObject* hit = Platform::UiInput::Raycast(_tap);
        if (target == nullptr || hit == nullptr ||
            !hit->GetTransform().IsChildOf(target->GetGameObject().GetTransform())) {
            error = fmt::format("Enter would not press '{}' (it presses '{}')", _nextButton,
                                target != nullptr ? target->GetGameObject().Name() : "nothing");
            return false;
        }
        Platform::Keyboard::KeyDown(Platform::Keyboard::Key::Enter);
    } else {
        Platform::Input::PointerDown(_tap);
    }
    _state = State::Pressing;
    return true;
}

std::optional<Platform::Vector2> AutoPlayer::TapPoint(const char* path) {
    Platform::SceneManager& scenes = Platform::Engine::Current().Scenes();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        Platform::GameObject* button =
            Platform::SceneFileLoader::FindByPath(scenes.GetSceneAt(i).RootObjects(), path);
        if (button == nullptr || !button->ActiveInHierarchy()) {
            continue;
        }
        const auto* rect = button->GetComponent<Platform::RectTransform>();
        const auto* canvas = button->GetComponentInParent<Platform::Canvas>();
        if (rect == nullptr || canvas == nullptr) {
            continue;
        }
        const Platform::Rect area = rect->WorldRect();
        const Platform::Vector2 centre = canvas->CanvasToScreen(area.Center());
        // Only what a person could hit: the topmost target there must be the button or inside it.
        const Platform::GameObject* hit = Platform::UiInput::Raycast(centre);
        if (hit != nullptr && hit->GetTransform().IsChildOf(button->GetTransform())) {
            return centre;
        }
    }
    return std::nullopt;
}

void AutoPlayer::Moment(std::string_view moment) {
    if (_onMoment) {
        _onMoment(moment);
    }
}

void AutoPlayer::Finish(const char* result, const char* reason) {
    if (_state != State::Running) {
        return;
    }
    Platform::JsonObjectWriter line;
    line.Add("level", _level)
        .Add("scene", _game->SelectedLevel())
        .Add("result", std::string_view(result))
        .Add("reason", reason ? Platform::Json(reason) : Platform::Json(nullptr))
        .Add("time", _stats->TimeSinceLevelStarted())
        .Add("zombies_slain", _stats->ZombieSlain())
        .Add("pizzas", _stats->PizzaCount())
        .Add("frames", static_cast<std::int64_t>(Platform::Time::FrameCount() - _stateFrame))
        .Add("state_hash", WorldStateHash::Text(WorldStateHash::Of(*_truck, *_stats)));
    std::fprintf(_out, "%s\n", line.Dump(false).c_str());
    std::fflush(_out);
    if (_hands) {
        _hands->Release();
    }
    if (_keys) {
        _keys->Release();
    }
    ++_finishedRuns;
    const bool won = std::string_view(result) == "win";
    _nextButton = won ? WinButtonPath : LoseButtonPath;
    _nextMoment = won ? "win" : "lose";
    _idleSeconds = 0.0;
    _idleFrames = 0;
    _sincePress = RetapSeconds;
    _state = State::Idle;
    _stateFrame = Platform::Time::FrameCount();
}

} // namespace Quorvane
