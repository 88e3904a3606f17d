// clang-format off
// epoxy first: it must come before anything that pulls in the system GL headers (SDL_opengl.h).
#include <epoxy/gl.h>
// clang-format on

#include "app/GlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <string_view>

namespace Quorvane {

// Releases in the reverse order of Open: the context, its window, then the subsystem. Each step
// has its own check, so an Open that stopped halfway is cleaned up here too.
GlWindow::~GlWindow() {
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

bool GlWindow::InitVideo(std::string& error) {
    // Open calls this again after a caller already has. Returning early keeps SDL's start count at
    // one, matching the destructor's single quit.
    if (_sdl) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    _sdl = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    _offscreen = driver != nullptr && std::string_view(driver) == "offscreen";
    return true;
}

bool GlWindow::UsableArea(int& x, int& y, int& width, int& height) const {
    SDL_Rect area;
    // An empty area counts as a failure as well, so Open falls back to SDL's own centring. The
    // outputs are written only on success.
    if (!_sdl || SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) {
        return false;
    }
    x = area.x;
    y = area.y;
    width = area.w;
    height = area.h;
    return true;
}

bool GlWindow::Open(int width, int height, bool fullscreen, std::string& error) {
    if (!InitVideo(error)) {
        return false;
    }
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (int ax = 0, ay = 0, aw = 0, ah = 0; UsableArea(ax, ay, aw, ah)) {
        // With a usable area 1920 wide starting at 0, a 1280 wide window gets x = 320. A window
        // larger than the area would give a negative offset; the max pins it to the area's left or
        // top edge instead.
        x = ax + std::max(0, (aw - width) / 2);
        y = ay + std::max(0, (ah - height) / 2);
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    _window = SDL_CreateWindow("Quorvane", x, y, width, height, flags);
    if (_window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        // The window stays in _window on this path, and the destructor destroys it.
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool GlWindow::SetVsync(bool on) {
    if (_offscreen) {
        return !on; // no screen, so no refresh to wait for
    }
    // The interval is read back because a driver may accept the request without applying it; only
    // a matching value counts as success.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && SDL_GL_GetSwapInterval() == (on ? 1 : 0);
}

int GlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    if (_window == nullptr || SDL_GetWindowDisplayMode(_window, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

void GlWindow::Present() {
    if (_offscreen) {
        glFlush();
    } else {
        SDL_GL_SwapWindow(_window);
    }
}

bool GlWindow::Fullscreen() const {
    // SDL's desktop-fullscreen value contains the plain fullscreen bit, so this test holds for
    // either kind of fullscreen.
    return _window != nullptr && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool GlWindow::SetFullscreen(bool fullscreen, std::string& error) {
    if (SDL_SetWindowFullscreen(_window,
                                fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u) != 0) {
        error = std::string("cannot switch fullscreen: ") + SDL_GetError();
        return false;
    }
    return true;
}

void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

} // namespace Quorvane
