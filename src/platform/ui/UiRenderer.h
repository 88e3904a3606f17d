#pragma once

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiContext;
struct ImDrawData;
struct ImDrawList;
struct ImFont;

namespace Platform {

class Canvas;
class GameObject;
class ISpriteSource;
class UiPainter;

// Draws the UI: every enabled canvas in sorting order (for equal orders the one enabled later on
// top), each depth-first in child order, every active graphic painting itself into ImGui's
// background draw list of one full-screen frame. No ImGui windows and no backend: ImGui only turns
// shapes and text into vertex buffers, which the GL side (GlUiRenderer) draws after the world.
// One per engine; it owns its ImGui context and the font atlas.
class UiRenderer {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The size glyphs are rasterised at; texts are scaled from it.
    static constexpr float AtlasFontSize = 64.0f;

    // A font that cannot be read falls back to ImGui's built-in font, with one warning.
    explicit UiRenderer(std::string_view fontPath = DefaultFontPath);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds this frame's draw data for the current screen size. Touches no GL.
    ImDrawData* BuildFrame();
    // The last frame's draw data (null before the first).
    ImDrawData* DrawData() const;

    // Where pictures for images come from; null (the default) draws them as plain rectangles.
    void SetSprites(ISpriteSource* sprites) { _sprites = sprites; }
    // Painted over every canvas each frame (a window's advertisement), with a painter whose canvas
    // units are those of a 720 x 1280 layout fitted into the screen.
    void SetOverlay(std::function<void(UiPainter&)> overlay) { _overlay = std::move(overlay); }
    // Screen pixels per overlay unit on a screen of that size (pixels).
    static float OverlayScale(const Vector2& screenSize);

    ImGuiContext* Context() const { return _context; }
    ImFont* Font() const { return _font; }
    bool UsingFallbackFont() const { return _fallbackFont; }

private:
    void PaintCanvas(Canvas& canvas, ImDrawList& drawList);
    void PaintTree(GameObject& object, const Rect& rect, UiPainter& painter);

    ImGuiContext* _context = nullptr;
    ImFont* _font = nullptr;
    bool _fallbackFont = false;
    bool _built = false;
    ISpriteSource* _sprites = nullptr;
    std::vector<Canvas*> _order;
    // The button keys would press, ringed this frame; null for none.
    const GameObject* _focus = nullptr;
    std::function<void(UiPainter&)> _overlay;
};

} // namespace Platform
