#include "app/WindowRunner.h"

#include "app/AutoPlayer.h"
#include "app/GameHost.h"
#include "app/GlWindow.h"
#include "app/WindowGraphics.h"
#include "app/WindowInput.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/render/ScreenCapture.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Quorvane {

int WindowRunner::Run() {
    GlWindow window;
    std::string error;
    if (!window.Open(DefaultWidth, DefaultHeight, error)) {
        std::fprintf(stderr, "quorvane: %s (try --headless)\n", error.c_str());
        return 1;
    }
    // A desktop window comes with a keyboard (Space brakes, F12 takes a screenshot).
    Platform::Keyboard::SetPresent(true);
    struct KeyboardGuard {
        ~KeyboardGuard() { Platform::Keyboard::Reset(); }
    } keyboardGuard;
    const bool capturing = !_options.capture.empty() || !_options.captureDir.empty();
    // A capture steps fixed frames so the same command gives the same picture; play follows the wall.
    SDL_GL_SetSwapInterval(capturing ? 0 : 1);

    Platform::SystemClock systemClock;
    Platform::ManualClock manualClock;
    GameHost host(_options, capturing ? static_cast<Platform::Clock&>(manualClock) : systemClock);
    if (!host.Start(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    // In a window an advertisement is something to look at (and skip).
    host.Sdk().SetAdSettings({.rewardedGranted = true,
                              .rewardedSeconds = AdSeconds,
                              .interstitialShown = true,
                              .interstitialSeconds = AdSeconds});
    Platform::Engine& engine = host.GetEngine();
    WindowGraphics graphics(host);
    if (!graphics.Initialise(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    WindowInput input(
        {.overlayTakesTap = [&](const Platform::Vector2& at) { return graphics.OverlayTakesTap(at); },
         .applicationPause = [&](bool pause) { engine.SendApplicationPause(pause); }});
    const auto resize = [&] {
        int width = 0;
        int height = 0;
        window.DrawableSize(width, height);
        graphics.Resize(width, height);
        SDL_GetWindowSize(window.Get(), &width, &height);
        input.SetWindowSize(width, height);
    };
    resize();

    std::optional<AutoPlayer> player;
    if (_options.autoplay) {
        player.emplace(host.Context(), _options.levels > 0 ? _options.levels : 1 << 30, stdout,
                       _options.autoplayMode != "idle");
    }

    const auto writeFrame = [&](const std::filesystem::path& path) {
        std::string writeError;
        if (!graphics.WritePng(path, writeError)) {
            std::fprintf(stderr, "quorvane: %s\n", writeError.c_str());
            return false;
        }
        return true;
    };

    // Moments the automatic player reports become frames in the capture folder, the first of each.
    std::vector<std::string> captured;
    bool captureFailed = false;
    if (player && !_options.captureDir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(_options.captureDir, made);
        player->SetMomentHandler([&](std::string_view moment) {
            if (std::find(captured.begin(), captured.end(), moment) != captured.end()) {
                return;
            }
            captured.emplace_back(moment);
            const std::filesystem::path path =
                std::filesystem::path(_options.captureDir) / (std::string(moment) + ".png");
            if (writeFrame(path)) {
                std::fprintf(stdout, "quorvane: captured %s\n", path.string().c_str());
            } else {
                captureFailed = true;
            }
        });
    }

    SDL_StartTextInput();
    for (int frame = 0; _options.frames == 0 || frame < _options.frames; ++frame) {
        Platform::Input::NewFrame();
        Platform::Keyboard::NewFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (!input.Handle(event)) {
                return 0;
            }
        }
        if (input.TakeResized()) {
            resize();
        }

        if (capturing) {
            manualClock.Advance(_options.frameTime);
        }
        host.Step(); // draws the world at the end of the frame
        graphics.DrawOverlays();
        if (player) {
            player->Frame();
            if (!player->Error().empty()) {
                std::fprintf(stderr, "quorvane: %s\n", player->Error().c_str());
                return 1;
            }
            if (captureFailed) {
                return 1;
            }
            if (_options.levels > 0 && player->Finished()) {
                break;
            }
        }
        if (const std::optional<std::string> name = Platform::ScreenCapture::TakeRequest()) {
            const std::filesystem::path path = host.DataFolder() / *name;
            if (writeFrame(path)) {
                std::fprintf(stdout, "quorvane: screenshot %s\n", path.string().c_str());
            }
        }
        window.Present();
        if (input.Minimised()) {
            SDL_Delay(50); // nothing to show: vsync no longer paces the loop
        }
    }
    if (!_options.capture.empty()) {
        // The back buffer holds the last frame until the next one is drawn; draw it again to be sure.
        graphics.World().Render();
        graphics.DrawOverlays();
        if (!writeFrame(_options.capture)) {
            return 1;
        }
    }
    return 0;
}

} // namespace Quorvane
