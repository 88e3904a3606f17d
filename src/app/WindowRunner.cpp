// clang-format off
// epoxy first: it must come before anything that pulls in the system GL headers (SDL_opengl.h).
#include <epoxy/gl.h>
// clang-format on

#include "app/WindowRunner.h"

#include "app/AutoPlayer.h"
#include "app/GameHost.h"
#include "app/GlWindow.h"
#include "app/WindowGraphics.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/InputField.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane {

namespace {

// Window points to drawable pixels with (0, 0) at the bottom left, as the input layer counts.
Platform::Vector2 FromWindow(SDL_Window* window, int x, int y) {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const float sx =
        static_cast<float>(Platform::Screen::Width()) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    const float sy = static_cast<float>(Platform::Screen::Height()) /
                     static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    return {static_cast<float>(x) * sx, static_cast<float>(windowHeight - y) * sy};
}

Platform::Vector2 FromFinger(float x, float y) {
    return {x * static_cast<float>(Platform::Screen::Width()),
            (1.0f - y) * static_cast<float>(Platform::Screen::Height())};
}

std::optional<Platform::Keyboard::Key> KeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_SPACE:
        return Platform::Keyboard::Key::Space;
    case SDLK_F12:
        return Platform::Keyboard::Key::F12;
    default:
        return std::nullopt;
    }
}

// Finger ids are 64-bit; the input layer's pointer ids are ints of which -1 is the mouse.
int PointerId(SDL_FingerID finger) {
    return static_cast<int>(finger & 0x3fffffff);
}

} // namespace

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
    const auto resize = [&] {
        int width = 0;
        int height = 0;
        window.DrawableSize(width, height);
        graphics.Resize(width, height);
    };
    resize();

    std::optional<AutoPlayer> player;
    if (_options.autoplay) {
        player.emplace(host.Context(), _options.levels > 0 ? _options.levels : 1 << 30, stdout,
                       _options.autoplayMode != "idle");
    }

    bool paused = false;
    const auto setPaused = [&](bool pause) {
        if (pause != paused) {
            paused = pause;
            engine.SendApplicationPause(pause);
        }
    };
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

    // A press the advertisement overlay took keeps its pointer away from the game until released.
    bool overlayHasMouse = false;
    const auto mouseDown = [&](const Platform::Vector2& at) {
        if (graphics.OverlayTakesTap(at)) {
            overlayHasMouse = true;
            return;
        }
        Platform::Input::PointerDown(at);
    };
    const auto mouseUp = [&](const Platform::Vector2& at) {
        if (std::exchange(overlayHasMouse, false)) {
            return;
        }
        Platform::Input::PointerUp(at);
    };

    SDL_StartTextInput();
    bool minimised = false;
    for (int frame = 0; _options.frames == 0 || frame < _options.frames; ++frame) {
        Platform::Input::NewFrame();
        Platform::Keyboard::NewFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
            case SDL_QUIT:
                return 0;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised = true;
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    minimised = false;
                    setPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setPaused(false);
                    break;
                default:
                    break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const std::optional<Platform::Keyboard::Key> key = KeyOf(event.key.keysym.sym)) {
                    if (event.type == SDL_KEYDOWN) {
                        Platform::Keyboard::KeyDown(*key);
                    } else {
                        Platform::Keyboard::KeyUp(*key);
                    }
                }
                if (event.type == SDL_KEYDOWN) {
                    if (Platform::InputField* field = Platform::InputField::Focused()) {
                        if (event.key.keysym.sym == SDLK_BACKSPACE) {
                            field->Backspace();
                        } else if (event.key.keysym.sym == SDLK_RETURN ||
                                   event.key.keysym.sym == SDLK_KP_ENTER) {
                            field->Submit();
                        }
                    }
                }
                break;
            case SDL_TEXTINPUT:
                if (Platform::InputField* field = Platform::InputField::Focused()) {
                    field->TypeText(event.text.text);
                }
                break;
            // Touch screens also report fingers as a mouse: the finger events carry them once.
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown(FromWindow(window.Get(), event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    mouseUp(FromWindow(window.Get(), event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && !overlayHasMouse) {
                    Platform::Input::PointerMove(FromWindow(window.Get(), event.motion.x, event.motion.y));
                }
                break;
            case SDL_FINGERDOWN: {
                const Platform::Vector2 at = FromFinger(event.tfinger.x, event.tfinger.y);
                if (graphics.OverlayTakesTap(at)) {
                    break; // its motion and release find no such touch in the input layer
                }
                Platform::Input::BeginTouch(PointerId(event.tfinger.fingerId), at);
                Platform::Input::PointerDown(at, PointerId(event.tfinger.fingerId));
                break;
            }
            case SDL_FINGERMOTION: {
                const Platform::Vector2 at = FromFinger(event.tfinger.x, event.tfinger.y);
                Platform::Input::MoveTouch(PointerId(event.tfinger.fingerId), at);
                Platform::Input::PointerMove(at, PointerId(event.tfinger.fingerId));
                break;
            }
            case SDL_FINGERUP: {
                const Platform::Vector2 at = FromFinger(event.tfinger.x, event.tfinger.y);
                Platform::Input::EndTouch(PointerId(event.tfinger.fingerId), at);
                Platform::Input::PointerUp(at, PointerId(event.tfinger.fingerId));
                break;
            }
            default:
                break;
            }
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
        SDL_GL_SwapWindow(window.Get());
        if (minimised) {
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
