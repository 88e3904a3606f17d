#pragma once

#include <string>

struct SDL_Window;

namespace Quorvane {

// One resizable SDL window with an OpenGL 3.3 core context made current; closes both however its
// owner leaves.
class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // SDL's video; Open does it too. False with SDL's reason.
    bool InitVideo(std::string& error);
    // The first display's area that panels and docks leave free, in points; false when SDL cannot
    // say (call InitVideo first).
    bool UsableArea(int& x, int& y, int& width, int& height) const;
    // Opens the window centred in the usable area (or on the display), fullscreen on the desktop's
    // resolution when asked. False with a message that says what is missing.
    bool Open(int width, int height, bool fullscreen, std::string& error);
    bool Fullscreen() const;
    // Switches between fullscreen on the desktop's resolution and the window; false with SDL's
    // reason when the display refuses.
    bool SetFullscreen(bool fullscreen, std::string& error);
    // The window's size in points.
    void WindowSize(int& width, int& height) const;
    SDL_Window* Get() const { return _window; }
    // The drawable size in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Asks for buffer swaps that wait for the display's refresh (or, off, for none); false when the
    // driver cannot (Xvfb, SDL's offscreen driver), and the caller must pace the frames itself.
    bool SetVsync(bool on);
    // The display's refresh rate in Hz; 0 when it does not say.
    int RefreshRate() const;
    // Shows the frame just drawn. SDL's offscreen driver has no screen to show it on, and on Mesa
    // its buffer swap keeps memory every frame, so there the frame is only flushed.
    void Present();

private:
    bool _sdl = false;
    bool _offscreen = false;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

} // namespace Quorvane
