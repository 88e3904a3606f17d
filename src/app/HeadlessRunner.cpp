/*
 * Runs the game without a window on a manual clock, so game time moves only as the loop sets it.
 * Run prepares the clock, the host, the recorder and the player in that order. Each frame then
 * feeds input, moves the clock, steps the host, writes the recorder's line and lets the player
 * look at the result. It returns 2 for missing options, 1 for a failure with a message, and 0 when
 * the frames, the replay or the player's levels are done.
 */
#include "app/HeadlessRunner.h"

#include "app/AdOverlay.h"
#include "app/AutoPlayer.h"
#include "app/GameHost.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/TracedClock.h"
#include "platform/core/Clock.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"

#include <climits>
#include <cstdio>
#include <optional>

namespace Quorvane {

int HeadlessRunner::Run() {
    // Runs that end by themselves: the automatic player's and a replay's (a recording by itself
    // needs --frames).
    const bool endless = _options.frames == 0 && (_options.autoplay || _replay != nullptr);
    if (_options.frames == 0 && !endless) {
        std::fprintf(stderr,
                     "quorvane: --headless needs --frames N, --autoplay --levels N or --replay FILE\n");
        return 2;
    }
    Platform::ManualClock clock;
    if (_replay != nullptr) {
        // Set before the host is built, so the host's first reading is already the recorded start.
        clock.Set(_replay->Header().clockStart);
    }
    TracedClock traced(clock);
    GameHost host(_options, traced);
    // The keys' player has a keyboard; after the host, whose engine starts the session with none.
    const AutoPlayer::Hands hands = AutoPlayer::HandsFor(_options.autoplayMode);
    if (_options.autoplay && hands == AutoPlayer::Hands::Keys) {
        Platform::Keyboard::SetPresent(true);
    }
    // Comes after the automatic player's choice, so a replay's recorded keyboard setting wins over
    // it.
    if (_replay != nullptr) {
        Platform::Keyboard::SetPresent(_replay->Header().keyboard);
    }
    std::string error;
    if (!host.Start(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    // Applied before the recorder opens, so recording a replay again puts the replay's own
    // advertisement settings and screen size into the new header.
    if (_replay != nullptr) {
        host.Sdk().SetAdSettings(_replay->Header().ads);
        Platform::Screen::SetSize(_replay->Header().screenWidth, _replay->Header().screenHeight);
    }
    InputRecorder recorder;
    if (!_options.record.empty() &&
        !recorder.Open(_options.record, InputRecorder::HeaderFor(_options, host, traced.Last()), error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    if (!_options.presses.empty()) {
        Platform::Keyboard::SetPresent(true);
    }
    // A recording or a replay reports its runs even when nobody plays automatically.
    std::optional<AutoPlayer> player;
    if (_options.autoplay) {
        player.emplace(host.Context(), _options.levels, stdout, hands);
    } else if (_replay != nullptr || !_options.record.empty()) {
        // INT_MAX levels is in effect no limit: this player is there to watch, and the frame count
        // or the end of the replay stops the run.
        player.emplace(host.Context(), INT_MAX, stdout, AutoPlayer::Hands::Watch);
    }
    // A window's advertisement overlay, for the taps a replay brings.
    AdOverlay overlay(host.Sdk());
    const InputReplay::Hooks hooks{
        .applicationPause = [&](bool paused) { host.GetEngine().SendApplicationPause(paused); },
        .screen = [](int width, int height) { Platform::Screen::SetSize(width, height); },
        .overlayTap = [&](const Platform::Vector2& at) { overlay.Tap(at); }};
    for (int frame = 0; endless || frame < _options.frames; ++frame) {
        Platform::Input::NewFrame();
        if (_replay != nullptr) {
            // With --frames 100 and a replay of 60 frames, the run ends here at frame 60 with
            // success.
            if (static_cast<std::size_t>(frame) >= _replay->FrameCount()) {
                return 0;
            }
            _replay->Feed(static_cast<std::size_t>(frame), hooks);
            // The recorded reading replaces the fixed frame time, so a replay steps by the same
            // intervals as the recorded run.
            clock.Set(_replay->Clock(static_cast<std::size_t>(frame)));
        } else {
            clock.Advance(_options.frameTime);
        }
        // --press: down for this frame, up after it.
        _options.PressKeys(frame, true);
        host.Step();
        _options.PressKeys(frame, false);
        // Must follow the step, because the line stores the clock reading that step took.
        recorder.EndFrame(traced.Last());
        Platform::Keyboard::NewFrame();
        Platform::Gamepad::NewFrame();
        if (player) {
            if (!player->Frame(error)) {
                std::fprintf(stderr, "quorvane: %s\n", error.c_str());
                return 1;
            }
            if (player->Done()) {
                return 0;
            }
        }
    }
    return 0;
}

} // namespace Quorvane
