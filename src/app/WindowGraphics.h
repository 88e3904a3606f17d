#pragma once

#include "app/AdOverlay.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlSpriteSource.h"
#include "platform/render/GlUiRenderer.h"
#include "platform/ui/UiRenderer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quorvane {

class GameHost;

// Everything a window draws: the world through the GL renderer (at the end of each engine frame),
// then the UI and the advertisement overlay on top. Needs the window's GL context current from
// Initialise until it is destroyed.
class WindowGraphics {
public:
    explicit WindowGraphics(GameHost& host);
    ~WindowGraphics();
    WindowGraphics(const WindowGraphics&) = delete;
    WindowGraphics& operator=(const WindowGraphics&) = delete;

    // Compiles the shaders, sets up the UI's GL side and joins the engine; false with a message.
    bool Initialise(std::string& error);
    // The drawable size changed (pixels).
    void Resize(int width, int height);
    // After the engine's frame: draws the UI and the overlay over the world just drawn.
    void DrawOverlays();
    // A tap the advertisement overlay takes (it then does not reach the game).
    bool OverlayTakesTap(const Platform::Vector2& screenPosition) { return _ads.Tap(screenPosition); }

    // Writes the frame last drawn (call before the window swaps buffers); false with a message.
    bool WritePng(const std::filesystem::path& path, std::string& error);

    Platform::GlRenderer& World() { return _world; }
    Platform::UiRenderer& Ui() { return _ui; }

private:
    GameHost& _host;
    Platform::GlRenderer _world;
    Platform::UiRenderer _ui;
    Platform::GlUiRenderer _uiGl;
    Platform::GlSpriteSource _sprites;
    AdOverlay _ads;
    std::vector<std::uint8_t> _pixels;
    bool _joined = false;
};

} // namespace Quorvane
