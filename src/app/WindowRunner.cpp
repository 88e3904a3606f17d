/*
 * Opens the game's window and runs its loop: Open builds the window, host, graphics, pads and
 * input in the order they depend on each other, then Frame takes events, sets the clock, steps the
 * engine, draws the overlays and presents. The clock is the system's in normal play and a manual
 * one when frames are captured or a replay runs, so that game time does not depend on how fast the
 * machine draws. Recording, replay, the automatic player and captures each hook into that frame at
 * a set point, so the order of its steps matters.
 */
#include "app/WindowRunner.h"

#include "app/AutoPlayer.h"
#include "app/GameHost.h"
#include "app/GamepadInput.h"
#include "app/InputReplay.h"
#include "app/WindowGraphics.h"
#include "app/WindowInput.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/sdk/Clipboard.h"
#include "platform/sdk/PersistentDataPath.h"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

namespace Quorvane {

// Capturing or replaying needs game time apart from real time, so any of the three picks fixed
// pacing. The replay is stored once the delegated constructor has run.
WindowRunner::WindowRunner(const CommandLine& options, const InputReplay* replay)
    : WindowRunner(options, !options.capture.empty() || !options.captureDir.empty() || replay != nullptr
                                ? Pacing::Fixed
                                : Pacing::Wall) {
    _replay = replay;
}

WindowRunner::WindowRunner(const CommandLine& options, Pacing pacing) : _options(options), _pacing(pacing) {}

// The game goes before the window closes; its engine ends the session (and the keyboard) with it.
WindowRunner::~WindowRunner() {
    // The backend is a member of this object, so the engine must let go of it first. The rest goes
    // in reverse of its use: the input's hooks call into the graphics, and the graphics leave the
    // host's engine when destroyed.
    Platform::Clipboard::SetBackend(nullptr);
    _player.reset();
    _pads.reset();
    _input.reset();
    _graphics.reset();
    _host.reset();
}

int WindowRunner::Run() {
    if (std::string error; !Open(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    StartAutoPlayer();
    SDL_StartTextInput();
    // With frames at 0 the loop runs until something ends it. Reaching the frame count and
    // FrameEnd::Finished both go on to the last capture; closing the window does not.
    for (int frame = 0; _options.frames == 0 || frame < _options.frames; ++frame) {
        const FrameEnd end = Frame();
        if (end == FrameEnd::Closed) {
            SavePlacement();
            return 0;
        }
        if (end == FrameEnd::Failed) {
            return 1;
        }
        if (end == FrameEnd::Finished) {
            break;
        }
    }
    return WriteLastFrame() ? 0 : 1;
}

// A given size or fixed pacing returns before _placementFile is set, and while that is empty
// SavePlacement writes nothing: such runs leave the player's remembered window alone.
WindowPlacement::State WindowRunner::ChoosePlacement() {
    if (_options.windowSize) {
        return {.Width = _options.windowSize->first, .Height = _options.windowSize->second};
    }
    if (_pacing == Pacing::Fixed) {
        return {.Width = DefaultWidth, .Height = DefaultHeight};
    }
    int x = 0;
    int y = 0;
    int width = DefaultWidth;
    int height = DefaultHeight;
    if (!_window.UsableArea(x, y, width, height)) {
        width = DefaultWidth;
        height = DefaultHeight;
    }
    // The data folder as the game will use it; without one the game refuses to start anyway.
    if (!_options.dataDir.empty()) {
        Platform::PersistentDataPath::SetOverride(_options.dataDir);
    }
    std::string error;
    std::optional<WindowPlacement::State> remembered;
    if (const std::optional<std::filesystem::path> data = Platform::PersistentDataPath::Resolve(error)) {
        _placementFile = *data / WindowPlacement::FileName;
        remembered = WindowPlacement::Load(_placementFile, error);
        if (!error.empty()) {
            std::fprintf(stderr, "quorvane: %s; the window opens at its first size\n", error.c_str());
        }
    }
    return WindowPlacement::Choose(remembered, width, height);
}

void WindowRunner::SavePlacement() {
    if (_placementFile.empty()) {
        return;
    }
    // _windowed keeps the last size outside fullscreen, so a game closed in fullscreen still gets
    // its old window size back.
    WindowPlacement::State state = _windowed;
    state.Fullscreen = _window.Fullscreen();
    if (std::string error; !WindowPlacement::Save(_placementFile, state, error)) {
        std::fprintf(stderr, "quorvane: the window's size is not remembered: %s\n", error.c_str());
    }
}

void WindowRunner::ToggleFullscreen() {
    if (std::string error; !_window.SetFullscreen(!_window.Fullscreen(), error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
    }
}

bool WindowRunner::Open(std::string& error) {
    if (!_window.InitVideo(error)) {
        error += " (try --headless)";
        return false;
    }
    const WindowPlacement::State placement = ChoosePlacement();
    // While the window starts in fullscreen Resize does not update _windowed, so the size to
    // remember comes from here.
    _windowed = placement;
    if (!_window.Open(placement.Width, placement.Height, placement.Fullscreen, error)) {
        error += " (try --headless)";
        return false;
    }
    Platform::Clipboard::SetBackend(&_clipboard);
    const bool fixed = _pacing == Pacing::Fixed;
    // Wall pacing relies on vsync; where that is refused, the pacer waits by the refresh rate
    // instead. Fixed pacing asks for vsync off and gets no pacer.
    if (!_window.SetVsync(!fixed) && !fixed) {
        _pacer.emplace(_window.RefreshRate());
    }

    if (_replay != nullptr) {
        // Set before the host is made, so that its engine starts from the recording's time.
        _manualClock.Set(_replay->Header().clockStart);
    }
    _tracedClock.emplace(fixed ? static_cast<Platform::Clock&>(_manualClock)
                               : static_cast<Platform::Clock&>(_systemClock));
    _host = std::make_unique<GameHost>(_options, *_tracedClock);
    // A desktop window comes with a keyboard (Space brakes, F12 takes a screenshot). After the host:
    // its engine starts the session with none.
    Platform::Keyboard::SetPresent(_replay == nullptr || _replay->Header().keyboard);
    if (!_host->Start(error)) {
        return false;
    }
    // In a window an advertisement is something to look at (and skip).
    _host->Sdk().SetAdSettings({.rewardedGranted = true,
                                .rewardedSeconds = AdSeconds,
                                .interstitialShown = true,
                                .interstitialSeconds = AdSeconds});
    // What a phone reports when its user limits ad tracking: the debug screen has one to show and copy.
    _host->Sdk().SetAdvertisingId("00000000-0000-0000-0000-000000000000");
    _graphics = std::make_unique<WindowGraphics>(*_host);
    if (!_graphics->Initialise(error)) {
        return false;
    }
    // Pads plugged in already arrive as events of the first frame.
    _pads = std::make_unique<GamepadInput>();
    if (_replay != nullptr) {
        // Replaces the settings above: advertisements of another length would take the replay away
        // from the recorded run.
        _host->Sdk().SetAdSettings(_replay->Header().ads);
        _replayWidth = _replay->Header().screenWidth;
        _replayHeight = _replay->Header().screenHeight;
    }
    _input = std::make_unique<WindowInput>(WindowInput::Hooks{
        .overlayTakesTap =
            [this](const Platform::Vector2& at) {
                const bool taken = _graphics->OverlayTakesTap(at);
                // The recording needs this report, since a tap the overlay takes never becomes
                // input of the engine.
                if (taken) {
                    _recorder.App(InputRecording::AppReport::OverlayTap, 0, at);
                }
                return taken;
            },
        .applicationPause =
            [this](bool pause) {
                if (_replay == nullptr) { // a replay pauses where the recorded run did
                    _recorder.App(InputRecording::AppReport::Pause, pause ? 1 : 0, Platform::Vector2(0.0f));
                    _host->GetEngine().SendApplicationPause(pause);
                }
            },
        .toggleFullscreen = [this] { ToggleFullscreen(); }});
    Resize();
    if (!_options.record.empty() &&
        !_recorder.Open(_options.record, InputRecorder::HeaderFor(_options, *_host, _tracedClock->Last()),
                        error)) {
        return false;
    }
    return true;
}

void WindowRunner::StartAutoPlayer() {
    if (!_options.autoplay) {
        // A recording or a replay reports its runs even when nobody plays automatically.
        if (_replay != nullptr || !_options.record.empty()) {
            _player =
                std::make_unique<AutoPlayer>(_host->Context(), INT_MAX, stdout, AutoPlayer::Hands::Watch);
        }
        return;
    }
    // Without a level count the limit is too high to matter, and AutoPlayerFrame finishes the run
    // only when levels is above 0.
    _player = std::make_unique<AutoPlayer>(_host->Context(), _options.levels > 0 ? _options.levels : 1 << 30,
                                           stdout, AutoPlayer::HandsFor(_options.autoplayMode));
    if (!_options.captureDir.empty()) {
        // With the error code a folder that cannot be made throws nothing here; the first picture
        // then fails to write, which ends the run.
        std::error_code made;
        std::filesystem::create_directories(_options.captureDir, made);
        _player->SetMomentHandler([this](std::string_view moment) { CaptureMoment(moment); });
    }
}

void WindowRunner::CaptureMoment(std::string_view moment) {
    if (std::find(_captured.begin(), _captured.end(), moment) != _captured.end()) {
        return;
    }
    _captured.emplace_back(moment);
    const std::filesystem::path path =
        std::filesystem::path(_options.captureDir) / (std::string(moment) + ".png");
    if (WriteFrame(path)) {
        std::fprintf(stdout, "quorvane: captured %s\n", path.string().c_str());
    } else {
        _captureFailed = true;
    }
}

// Runs one turn of the loop. Events come before the step so that the game sees them in the same
// frame, and pictures are taken after DrawOverlays and before Present, while the back buffer still
// holds the frame.
WindowRunner::FrameEnd WindowRunner::Frame() {
    Platform::Input::NewFrame();
    if (!HandleEvents()) {
        return FrameEnd::Closed;
    }
    if (_replay != nullptr) {
        // The end is checked before feeding: with 100 recorded frames, 0 to 99 are played and the
        // next turn finishes.
        if (_replayFrame >= _replay->FrameCount()) {
            return FrameEnd::Finished;
        }
        _replay->Feed(_replayFrame, ReplayHooks());
        // Input and clock must come from the same index. The increment comes last, so from here on
        // the frame being played is _replayFrame - 1.
        _manualClock.Set(_replay->Clock(_replayFrame++));
    } else if (_pacing == Pacing::Fixed) {
        _manualClock.Advance(_options.frameTime);
    }
    // --press: down for this frame, up after it.
    _options.PressKeys(_frame, true);
    _host->Step(); // draws the world at the end of the frame
    _options.PressKeys(_frame, false);
    ++_frame;
    // Written with the last reading given to the engine, not a fresh one, so that a replay can set
    // the very same time.
    _recorder.EndFrame(_tracedClock->Last());
    Platform::Gamepad::NewFrame();
    // A key pressed from here on (the automatic player's, the next events) went down in the next frame.
    Platform::Keyboard::NewFrame();
    _graphics->DrawOverlays();
    if (const FrameEnd end = AutoPlayerFrame(); end != FrameEnd::Next) {
        return end;
    }
    SaveRequestedScreenshot();
    _window.Present();
    if (_replay != nullptr && _options.capture.empty()) {
        WaitForRecordedTime();
    } else if (_input->Minimised()) {
        SDL_Delay(50); // nothing to show: vsync no longer paces the loop
    } else if (_pacer) {
        _pacer->Wait();
    }
    return FrameEnd::Next;
}

// Due times count from the first frame, not from the one before, so a late frame does not wait and
// the next ones catch up. If the recorded clock is 2.0 s past frame 0 and 1.9 s have gone by, the
// wait is about 100 ms.
void WindowRunner::WaitForRecordedTime() {
    // A replay is watched at the pace it was played: each frame shows when it came in the recording.
    const double now = _systemClock.Now();
    // _replayFrame is already 1 during the first frame, which sets the start and is due at once.
    if (_replayFrame <= 1) {
        _replayWallStart = now;
    }
    const double due = _replayWallStart + (_replay->Clock(_replayFrame - 1) - _replay->Clock(0));
    if (due > now) {
        SDL_Delay(static_cast<Uint32>((due - now) * 1000.0));
    }
}

// Recorded pauses go straight to the engine, as the window's own pause hook does nothing in a
// replay. The size is stored too, so that a later Resize sets the recorded screen again.
InputReplay::Hooks WindowRunner::ReplayHooks() {
    return {.applicationPause = [this](bool paused) { _host->GetEngine().SendApplicationPause(paused); },
            .screen =
                [this](int width, int height) {
                    _replayWidth = width;
                    _replayHeight = height;
                    Platform::Screen::SetSize(width, height);
                },
            .overlayTap = [this](const Platform::Vector2& at) { _graphics->OverlayTakesTap(at); }};
}

bool WindowRunner::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A replay plays the recorded input alone: the window only closes and changes size.
        if (_replay != nullptr && event.type != SDL_QUIT && event.type != SDL_WINDOWEVENT) {
            continue;
        }
        if (_pads->Handle(event)) {
            continue;
        }
        if (!_input->Handle(event)) {
            return false;
        }
    }
    // However many size events came in, the window is measured once, after the last of them.
    if (_input->TakeResized()) {
        Resize();
    }
    return true;
}

WindowRunner::FrameEnd WindowRunner::AutoPlayerFrame() {
    if (!_player) {
        return FrameEnd::Next;
    }
    if (std::string error; !_player->Frame(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return FrameEnd::Failed;
    }
    // Checked before finishing, so a run whose last picture could not be written does not end as a
    // success.
    if (_captureFailed) {
        return FrameEnd::Failed;
    }
    if (_options.levels > 0 && _player->Finished()) {
        return FrameEnd::Finished;
    }
    return FrameEnd::Next;
}

void WindowRunner::SaveRequestedScreenshot() {
    if (const std::optional<std::string> name = Platform::ScreenCapture::TakeRequest()) {
        const std::filesystem::path path = _host->DataFolder() / *name;
        if (WriteFrame(path)) {
            std::fprintf(stdout, "quorvane: screenshot %s\n", path.string().c_str());
        }
    }
}

bool WindowRunner::WriteLastFrame() {
    if (_options.capture.empty()) {
        return true;
    }
    // The back buffer holds the last frame until the next one is drawn; draw it again to be sure.
    _graphics->World().Render();
    _graphics->DrawOverlays();
    return WriteFrame(_options.capture);
}

// The same two variables hold the drawable's pixels first and the window's points afterwards; on a
// high-density display these differ.
void WindowRunner::Resize() {
    int width = 0;
    int height = 0;
    _window.DrawableSize(width, height);
    _graphics->Resize(width, height);
    if (_replay != nullptr) {
        // Overrides the size the graphics just set: recorded positions are in pixels of the
        // recorded screen, whatever this window measures.
        Platform::Screen::SetSize(_replayWidth, _replayHeight);
    } else {
        _recorder.App(InputRecording::AppReport::Screen, 0,
                      Platform::Vector2(static_cast<float>(Platform::Screen::Width()),
                                        static_cast<float>(Platform::Screen::Height())));
    }
    _window.WindowSize(width, height);
    _input->SetWindowSize(width, height);
    if (!_window.Fullscreen()) {
        _windowed.Width = width;
        _windowed.Height = height;
    }
}

bool WindowRunner::WriteFrame(const std::filesystem::path& path) {
    std::string error;
    if (!_graphics->WritePng(path, error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace Quorvane
