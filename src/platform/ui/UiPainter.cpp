/*
 * Turns rectangles, ellipses, polygons, pictures and text given in canvas units into ImGui draw
 * list geometry in screen pixels. The drawing methods first pack their colour with the current
 * group opacity, give up when the result is fully transparent, and send their points through
 * ToScreen, which flips y. Text differs in that it goes on laying out lines when invisible, since
 * it also returns where the text ends. Opacity and clipping are stacks that affect the calls made
 * between a push and its pop, so the two must be paired.
 */
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

// Takes the radius in pixels, so a shape gets more segments as the canvas is scaled up: 100 pixels
// give 62 segments, and from 168 pixels on the count stays at 96.
int SegmentsFor(float screenRadius) {
    return std::clamp(static_cast<int>(screenRadius * 0.5f) + 12, 12, 96);
}

// ImGui's anti-aliased fill expects clockwise points on screen; canvas space is y-up, so the
// orientation a caller gives flips. Fix it here, in place.
void MakeClockwise(ImVector<ImVec2>& path) {
    // Sums twice the signed area. With y down, a positive sum means clockwise: (0, 0), (10, 0),
    // (10, 10) gives 100 and is left alone, while a negative sum reverses the path.
    float area = 0.0f;
    for (int i = 0, j = path.Size - 1; i < path.Size; j = i++) {
        area += (path[j].x * path[i].y) - (path[i].x * path[j].y);
    }
    if (area < 0.0f) {
        std::reverse(path.begin(), path.end());
    }
}

} // namespace

UiPainter::UiPainter(ImDrawList& drawList, ImFont* font, float canvasScale, float screenHeight)
    : _drawList(&drawList), _font(font), _scale(canvasScale), _screenHeight(screenHeight) {
    // The base of the opacity chain. The array starts out as zeros, so without this everything
    // drawn outside a group would be transparent.
    _alpha[0] = 1.0f;
}

void UiPainter::PushAlpha(float alpha) {
    // Read before the depth changes, as Alpha() looks at the top entry. Pushing 0.5 twice leaves
    // 0.25 on top.
    const float current = Alpha();
    ++_depth;
    if (_depth < MaxGroupDepth) {
        _alpha[_depth] = current * alpha;
    }
}

void UiPainter::PushAlphaReset(float alpha) {
    // The depth grows even when there is no room to store the value, so that each pop still undoes
    // exactly one push.
    ++_depth;
    if (_depth < MaxGroupDepth) {
        _alpha[_depth] = alpha;
    }
}

void UiPainter::PopAlpha() {
    // A pop without a push is ignored, which keeps the base entry in place and the unsigned depth
    // from wrapping round.
    if (_depth > 0) {
        --_depth;
    }
}

ImVec2 UiPainter::ToScreen(const Vector2& canvasPoint) const {
    // With a scale of 2 and a screen 1000 pixels high, canvas point (10, 20) lands on (20, 960).
    return ImVec2(canvasPoint.x * _scale, _screenHeight - canvasPoint.y * _scale);
}

ImU32 UiPainter::Pack(const Vector4& color) const {
    // Clamped before the group opacity is applied: an alpha of 2 in a group at 0.5 must come out
    // as 0.5, not as fully opaque.
    const Vector4 c = glm::clamp(color, Vector4(0.0f), Vector4(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w * Alpha()));
}

void UiPainter::FillRect(const Rect& rect, const Vector4& color) {
    const ImU32 packed = Pack(color);
    // Tests the packed byte rather than the float, so an opacity too small to survive rounding to
    // 8 bits is skipped as well.
    if ((packed & IM_COL32_A_MASK) == 0 || rect.Width() <= 0.0f || rect.Height() <= 0.0f) {
        return;
    }
    // Screen y grows downwards: the canvas top-left is the screen minimum.
    _drawList->AddRectFilled(ToScreen({rect.min.x, rect.Max().y}), ToScreen({rect.Max().x, rect.min.y}),
                             packed);
}

void UiPainter::FillRoundedRect(const Rect& rect, float radius, const Vector4& color) {
    const ImU32 packed = Pack(color);
    if ((packed & IM_COL32_A_MASK) == 0 || rect.Width() <= 0.0f || rect.Height() <= 0.0f) {
        return;
    }
    // A 100 x 40 rectangle asked for a radius of 30 gets 20, which makes its short ends half
    // circles.
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(rect.Width(), rect.Height()));
    _drawList->AddRectFilled(ToScreen({rect.min.x, rect.Max().y}), ToScreen({rect.Max().x, rect.min.y}),
                             packed, r * _scale,
                             r > 0.0f ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersNone);
}

void UiPainter::StrokeRoundedRect(const Rect& rect, float radius, float thickness, const Vector4& color) {
    const ImU32 packed = Pack(color);
    if ((packed & IM_COL32_A_MASK) == 0 || rect.Width() <= 0.0f || rect.Height() <= 0.0f ||
        thickness <= 0.0f) {
        return;
    }
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(rect.Width(), rect.Height()));
    _drawList->AddRect(ToScreen({rect.min.x, rect.Max().y}), ToScreen({rect.Max().x, rect.min.y}), packed,
                       r * _scale, r > 0.0f ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersNone,
                       thickness * _scale);
}

void UiPainter::FillEllipse(const Rect& rect, const Vector4& color) {
    const ImU32 packed = Pack(color);
    if ((packed & IM_COL32_A_MASK) == 0 || rect.Width() <= 0.0f || rect.Height() <= 0.0f) {
        return;
    }
    const Vector2 center = rect.Center();
    const Vector2 radius = rect.size * 0.5f;
    // The larger radius decides, so a long flat ellipse stays smooth along its wide axis.
    const int segments = SegmentsFor(std::max(radius.x, radius.y) * _scale);
    _drawList->PathClear();
    // Stops one step short of the full turn; the fill closes the shape, and a repeated first point
    // would only add an edge of no length.
    for (int i = 0; i < segments; ++i) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        _drawList->PathLineTo(ToScreen(center + Vector2(std::cos(a), std::sin(a)) * radius));
    }
    MakeClockwise(_drawList->_Path);
    _drawList->PathFillConvex(packed);
}

void UiPainter::Ring(const Rect& rect, float thickness, const Vector4& color) {
    const ImU32 packed = Pack(color);
    // At half the shorter side the ring has closed up in the middle, so a greater thickness has
    // nothing left to cover.
    const float t = std::clamp(thickness, 0.0f, 0.5f * std::min(rect.Width(), rect.Height()));
    if ((packed & IM_COL32_A_MASK) == 0 || t <= 0.0f) {
        return;
    }
    const Vector2 center = rect.Center();
    // The stroke is centred on its path, so the path is pulled in by half the thickness. In a 100
    // x 100 rectangle a ring 10 thick runs at radius 45 and covers 40 to 50.
    const Vector2 radius = rect.size * 0.5f - Vector2(t * 0.5f);
    const int segments = SegmentsFor(std::max(radius.x, radius.y) * _scale);
    _drawList->PathClear();
    for (int i = 0; i < segments; ++i) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        _drawList->PathLineTo(ToScreen(center + Vector2(std::cos(a), std::sin(a)) * radius));
    }
    _drawList->PathStroke(packed, ImDrawFlags_Closed, t * _scale);
}

void UiPainter::FillConvex(std::span<const Vector2> points, const Vector4& color) {
    const ImU32 packed = Pack(color);
    if ((packed & IM_COL32_A_MASK) == 0 || points.size() < 3) {
        return;
    }
    _drawList->PathClear();
    for (const Vector2& point : points) {
        _drawList->PathLineTo(ToScreen(point));
    }
    MakeClockwise(_drawList->_Path);
    _drawList->PathFillConvex(packed);
}

void UiPainter::Textured(const Rect& rect, ImTextureID texture, const Vector2& uvMin, const Vector2& uvMax,
                         const Vector4& color) {
    const ImU32 packed = Pack(color);
    if ((packed & IM_COL32_A_MASK) == 0 || rect.Width() <= 0.0f || rect.Height() <= 0.0f) {
        return;
    }
    _drawList->AddImage(texture, ToScreen({rect.min.x, rect.Max().y}), ToScreen({rect.Max().x, rect.min.y}),
                        ImVec2(uvMin.x, uvMin.y), ImVec2(uvMax.x, uvMax.y), packed);
}

void UiPainter::TexturedConvex(std::span<const Vector2> points, const Rect& rect, ImTextureID texture,
                               const Vector2& uvMin, const Vector2& uvMax, const Vector4& color) {
    const ImU32 packed = Pack(color);
    if ((packed & IM_COL32_A_MASK) == 0 || points.size() < 3 || rect.Width() <= 0.0f ||
        rect.Height() <= 0.0f) {
        return;
    }
    const int count = static_cast<int>(points.size());
    _drawList->PushTextureID(texture);
    // Reserves exactly what the loops below write: n vertices and n - 2 triangles, so a pentagon
    // takes 5 vertices and 9 indices. Change the loops and these counts together.
    _drawList->PrimReserve((count - 2) * 3, count);
    // Must be read after PrimReserve, which may start a new vertex offset and reset this index,
    // and before PrimWriteVtx, which advances it.
    const auto base = static_cast<ImDrawIdx>(_drawList->_VtxCurrentIdx);
    for (const Vector2& point : points) {
        // The point's place within the rectangle, 0 to 1 on each axis. Canvas y goes up and
        // texture v goes down, hence 1 - t.y: a point at 0.8 of the height reads v at 0.2 of the
        // range.
        const Vector2 t = (point - rect.min) / rect.size;
        const ImVec2 uv(Math::Lerp(uvMin.x, uvMax.x, t.x), Math::Lerp(uvMin.y, uvMax.y, 1.0f - t.y));
        _drawList->PrimWriteVtx(ToScreen(point), uv, packed);
    }
    // A fan around the first point, which holds only for convex outlines: four points give
    // triangles 0 1 2 and 0 2 3.
    for (int i = 1; i + 1 < count; ++i) {
        _drawList->PrimWriteIdx(base);
        _drawList->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        _drawList->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    _drawList->PopTextureID();
}

void UiPainter::PushClip(const Rect& rect) {
    _drawList->PushClipRect(ToScreen({rect.min.x, rect.Max().y}), ToScreen({rect.Max().x, rect.min.y}), true);
}

void UiPainter::PopClip() {
    _drawList->PopClipRect();
}

Vector2 UiPainter::MeasureText(std::string_view text, float size) const {
    if (_font == nullptr || text.empty()) {
        return Vector2(0.0f);
    }
    float width = 0.0f;
    int lines = 0;
    std::size_t start = 0;
    // The <= lets a trailing '\n' count as one more, empty line: "a\n" measures two lines high.
    // After the last line, start is size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const ImVec2 line = _font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data() + start, text.data() + end);
        width = std::max(width, line.x);
        ++lines;
        start = end + 1;
    }
    return Vector2(width, size * static_cast<float>(lines));
}

Vector2 UiPainter::Text(const Rect& rect, std::string_view text, float size, TextAnchor anchor,
                        const Vector4& color) {
    const ImU32 packed = Pack(color);
    const bool visible = (packed & IM_COL32_A_MASK) != 0;
    if (_font == nullptr || size <= 0.0f) {
        return rect.Center();
    }
    // The anchor's value is read as a 3 x 3 grid, row by row: 5 gives column 2 and row 1, the
    // right end of the middle row. Reordering the enum would break this.
    const int column = static_cast<int>(anchor) % 3; // left, centre, right
    const int row = static_cast<int>(anchor) / 3;    // upper, middle, lower
    const float pixels = size * _scale;

    int lines = 1;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    // The whole height is needed before the first line can be placed. Two lines of 20 in a
    // rectangle from y 0 to 100 start at 100 for the upper row, 70 for the middle and 40 for the
    // lower.
    const float blockHeight = size * static_cast<float>(lines);
    // The top of the block, in canvas units (y up).
    float top = rect.Max().y;
    if (row == 1) {
        top = rect.Center().y + blockHeight * 0.5f;
    } else if (row == 2) {
        top = rect.min.y + blockHeight;
    }

    Vector2 lineEnd{0.0f};
    std::size_t start = 0;
    int index = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const char* begin = text.data() + start;
        const char* finish = text.data() + end;
        // Measured at the pixel size that is drawn, then taken back to canvas units for the
        // alignment below.
        const float width =
            begin != finish ? _font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, begin, finish).x / _scale : 0.0f;
        float left = rect.min.x;
        if (column == 1) {
            left = rect.Center().x - width * 0.5f;
        } else if (column == 2) {
            left = rect.Max().x - width;
        }
        const float lineTop = top - size * static_cast<float>(index);
        // Set for empty lines and invisible text too, so an empty string still yields the spot
        // where its first line would begin.
        lineEnd = Vector2(left + width, lineTop - size);
        const ImVec2 position = ToScreen({left, lineTop});
        if (visible && begin != finish) {
            // Whole pixels keep the glyphs sharp; the returned line end is not rounded.
            _drawList->AddText(_font, pixels, ImVec2(std::round(position.x), std::round(position.y)), packed,
                               begin, finish);
        }
        ++index;
        start = end + 1;
    }
    return lineEnd;
}

} // namespace Platform
