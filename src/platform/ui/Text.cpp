/*
 * Paints a string through the painter: outline copies first, then the text over them, then the
 * caret at the end point which the text call returns. An empty text is still painted while the
 * caret shows, because that call yields the caret's place.
 */
#include "platform/ui/Text.h"

#include "platform/core/FieldRules.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>

namespace Platform {

Text::~Text() = default;

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("_text", _text);
    v("_fontSize", _fontSize);
    v("_alignment", _alignment);
    v("_outlineColor", _outlineColor);
    v("_outlineWidth", _outlineWidth, InRange{0.0f, 20.0f});
}

void Text::SetText(std::string_view text) {
    // Counters set their text every frame: leave an unchanged text (and its buffer) alone.
    if (text != _text) {
        _text.assign(text);
    }
}

void Text::Paint(UiPainter& painter) {
    if ((_text.empty() && !_caretVisible) || _fontSize <= 0.0f) {
        return;
    }
    const Rect rect = painter.CurrentRect();
    if (HasOutline() && !_text.empty()) {
        // The text again under itself, moved by the width in eight directions.
        Vector4 outline = _outlineColor;
        // The outline fades with the graphic: an opacity of 0.8 under a tint of 0.5 is drawn at
        // 0.4.
        outline.w *= TintedColor().w;
        static constexpr Vector2 Directions[] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                 {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        // Diagonal steps are not shortened: a width of 2 moves those copies by (2, 2), about 2.8
        // units.
        for (const Vector2& direction : Directions) {
            painter.Text(Rect{rect.min + direction * _outlineWidth, rect.size}, _text, _fontSize, _alignment,
                         outline);
        }
    }
    const Vector2 end = painter.Text(rect, _text, _fontSize, _alignment, TintedColor());
    if (_caretVisible) {
        // Size 36 gives 2.88 units; below size 25 the minimum of 2 holds.
        const float width = std::max(2.0f, _fontSize * 0.08f);
        painter.FillRect(Rect{{end.x + width * 0.5f, end.y}, {width, _fontSize}}, _caretColor);
    }
}

} // namespace Platform
