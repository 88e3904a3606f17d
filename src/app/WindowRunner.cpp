// clang-format off
// epoxy first: it must come before anything that pulls in the system GL headers (SDL_opengl.h).
#include <epoxy/gl.h>
// clang-format on

#include "app/WindowRunner.h"

#include "app/AutoPlayer.h"
#include "app/GameHost.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace Quorvane {

namespace {

// The stand-in look of collider-only scenes, by the game's layer names: a grey road, a red truck,
// red-and-white hazards, invisible triggers, light grey for everything else.
void StyleLayers(Platform::DrawList& draws, const Platform::PhysicsSettings& physics) {
    const auto style = [&](const char* name, const Platform::LayerStyle& look) {
        const int layer = physics.NameToLayer(name);
        if (layer >= 0) {
            draws.SetLayerStyle(layer, look);
        }
    };
    style("Ground", {true, {0.42f, 0.43f, 0.46f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f});
    style("Truck", {true, {0.86f, 0.16f, 0.13f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f});
    style("Obstacle", {true, {0.88f, 0.12f, 0.12f, 1.0f}, {0.97f, 0.97f, 0.97f, 1.0f}, 0.6f});
    style("Trigger", {false, {}, {}, 0.0f});
}

// One SDL window with its GL context; closes both however Run leaves.
class Window {
public:
    ~Window() {
        if (_context != nullptr) {
            SDL_GL_DeleteContext(_context);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        if (_sdl) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool Open(int width, int height, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return false;
        }
        _sdl = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window == nullptr) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr) {
            error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    SDL_Window* Get() const { return _window; }

private:
    bool _sdl = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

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

// Finger ids are 64-bit; the input layer's pointer ids are ints of which -1 is the mouse.
int PointerId(SDL_FingerID finger) {
    return static_cast<int>(finger & 0x3fffffff);
}

} // namespace

int WindowRunner::Run() {
    Window window;
    std::string error;
    if (!window.Open(DefaultWidth, DefaultHeight, error)) {
        std::fprintf(stderr, "quorvane: %s (try --headless)\n", error.c_str());
        return 1;
    }
    const bool capturing = !_options.capture.empty();
    // A capture steps fixed frames so the same command gives the same picture; play follows the wall.
    SDL_GL_SetSwapInterval(capturing ? 0 : 1);

    Platform::SystemClock systemClock;
    Platform::ManualClock manualClock;
    GameHost host(_options, capturing ? static_cast<Platform::Clock&>(manualClock) : systemClock);
    if (!host.Start(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    Platform::Engine& engine = host.GetEngine();
    Platform::GlRenderer renderer(engine.Scenes());
    if (!renderer.Initialise(error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 1;
    }
    if (Platform::PhysicsWorld* physics = host.Physics()) {
        StyleLayers(renderer.Draws(), physics->Settings());
    }
    engine.AddModule(renderer);
    struct ModuleGuard {
        Platform::Engine& engine;
        Platform::Renderer& renderer;
        ~ModuleGuard() { engine.RemoveModule(renderer); }
    } guard{engine, renderer};

    const auto resize = [&] {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window.Get(), &width, &height);
        if (width > 0 && height > 0) {
            renderer.SetViewport(width, height);
            Platform::Screen::SetSize(width, height);
        }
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
    std::vector<std::uint8_t> pixels;
    const auto writeFrame = [&](const std::filesystem::path& path) {
        renderer.ReadPixels(pixels);
        std::string writeError;
        if (!Platform::Screenshot::WritePng(path, renderer.Width(), renderer.Height(), pixels, writeError)) {
            std::fprintf(stderr, "quorvane: %s\n", writeError.c_str());
            return false;
        }
        return true;
    };

    bool minimised = false;
    bool screenshotWanted = false;
    for (int frame = 0; _options.frames == 0 || frame < _options.frames; ++frame) {
        Platform::Input::NewFrame();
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
                if (event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
                    screenshotWanted = true;
                }
                break;
            // Touch screens also report fingers as a mouse: the finger events carry them once.
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    Platform::Input::PointerDown(FromWindow(window.Get(), event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    Platform::Input::PointerUp(FromWindow(window.Get(), event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    Platform::Input::PointerMove(FromWindow(window.Get(), event.motion.x, event.motion.y));
                }
                break;
            case SDL_FINGERDOWN: {
                const Platform::Vector2 at = FromFinger(event.tfinger.x, event.tfinger.y);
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
        host.Step(); // renders at the end of the frame
        if (player) {
            player->Frame();
            if (!player->Error().empty()) {
                std::fprintf(stderr, "quorvane: %s\n", player->Error().c_str());
                return 1;
            }
            if (_options.levels > 0 && player->Done()) {
                break;
            }
        }
        if (screenshotWanted) {
            screenshotWanted = false;
            const std::filesystem::path path =
                host.DataFolder() / Platform::Screenshot::FileName(std::time(nullptr));
            if (writeFrame(path)) {
                std::fprintf(stdout, "quorvane: screenshot %s\n", path.string().c_str());
            }
        }
        SDL_GL_SwapWindow(window.Get());
        if (minimised) {
            SDL_Delay(50); // nothing to show: vsync no longer paces the loop
        }
    }
    if (capturing) {
        // The back buffer holds the last frame until the next one is drawn; draw it again to be sure.
        renderer.Render();
        if (!writeFrame(_options.capture)) {
            return 1;
        }
    }
    return 0;
}

} // namespace Quorvane
