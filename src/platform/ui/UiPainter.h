#pragma once

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

#include <array>
#include <cstddef>
#include <imgui.h>
#include <span>
#include <string_view>

namespace Platform {

class ISpriteSource;

// What a graphic draws with: an ImGui draw list seen in canvas units ((0, 0) at the bottom left,
// y up), scaled to screen pixels ((0, 0) at the top left, as ImGui counts), with the opacity of
// the canvas groups above the graphic being drawn multiplied into every colour.
class UiPainter {
public:
    static constexpr std::size_t MaxGroupDepth = 32;

    UiPainter(ImDrawList& drawList, ImFont* font, float canvasScale, float screenHeight);

    ImDrawList& DrawList() const { return *_drawList; }
    ImFont* Font() const { return _font; }
    float Scale() const { return _scale; }
    // The rectangle of the graphic being painted, in canvas units.
    const Rect& CurrentRect() const { return _rect; }
    void SetCurrentRect(const Rect& rect) { _rect = rect; }
    ISpriteSource* Sprites() const { return _sprites; }
    void SetSprites(ISpriteSource* sprites) { _sprites = sprites; }

    // The group opacity: pushes multiply, pops undo; beyond MaxGroupDepth the extra groups are
    // counted but no longer fade.
    float Alpha() const { return _alpha[_depth < MaxGroupDepth ? _depth : MaxGroupDepth - 1]; }
    void PushAlpha(float alpha);
    void PopAlpha();
    // Starts the chain afresh (a group that ignores its parents).
    void PushAlphaReset(float alpha);

    ImVec2 ToScreen(const Vector2& canvasPoint) const;
    // A colour with the group opacity applied, packed for ImGui.
    ImU32 Pack(const Vector4& color) const;

    void FillRect(const Rect& rect, const Vector4& color);
    // Corners rounded by `radius` canvas units (clamped to half the shorter side).
    void FillRoundedRect(const Rect& rect, float radius, const Vector4& color);
    // The outline of a rounded rectangle, `thickness` canvas units wide, centred on its edge.
    void StrokeRoundedRect(const Rect& rect, float radius, float thickness, const Vector4& color);
    void FillEllipse(const Rect& rect, const Vector4& color);
    // An ellipse outline `thickness` canvas units wide, inside the rectangle.
    void Ring(const Rect& rect, float thickness, const Vector4& color);
    // A convex polygon in canvas units, counter-clockwise or clockwise.
    void FillConvex(std::span<const Vector2> points, const Vector4& color);
    // A textured rectangle: uv (0, 0) is the texture's top left.
    void Textured(const Rect& rect, ImTextureID texture, const Vector2& uvMin, const Vector2& uvMax,
                  const Vector4& color);

    // A textured convex polygon: the texture spans `rect` (uv as above), clipped to the polygon.
    void TexturedConvex(std::span<const Vector2> points, const Rect& rect, ImTextureID texture,
                        const Vector2& uvMin, const Vector2& uvMax, const Vector4& color);
    // Draws only inside `rect` (canvas units) until PopClip; nests inside the current clip.
    void PushClip(const Rect& rect);
    void PopClip();

    // Text of `size` canvas units per line, lines broken at '\n', placed in `rect` by the anchor.
    // Returns where the last line ends: its right end, at the line's bottom (canvas units).
    Vector2 Text(const Rect& rect, std::string_view text, float size, TextAnchor anchor,
                 const Vector4& color);
    // The size a text would take, in canvas units.
    Vector2 MeasureText(std::string_view text, float size) const;

private:
    ImDrawList* _drawList;
    ImFont* _font;
    float _scale;
    float _screenHeight;
    Rect _rect{};
    ISpriteSource* _sprites = nullptr;
    std::array<float, MaxGroupDepth> _alpha{};
    std::size_t _depth = 0;
};

} // namespace Platform
