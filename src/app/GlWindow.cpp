// clang-format off
// epoxy first: it must come before anything that pulls in the system GL headers (SDL_opengl.h).
#include <epoxy/gl.h>
// clang-format on

#include "app/GlWindow.h"

#include <SDL.h>
#include <string_view>

namespace Quorvane {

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

bool GlWindow::Open(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    _sdl = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    _offscreen = driver != nullptr && std::string_view(driver) == "offscreen";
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

bool GlWindow::SetVsync(bool on) {
    if (_offscreen) {
        return !on; // no screen, so no refresh to wait for
    }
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

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

} // namespace Quorvane
