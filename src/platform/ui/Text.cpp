#include "platform/ui/Text.h"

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
    const Vector2 end = painter.Text(painter.CurrentRect(), _text, _fontSize, _alignment, TintedColor());
    if (_caretVisible) {
        const float width = std::max(2.0f, _fontSize * 0.08f);
        painter.FillRect(Rect{{end.x + width * 0.5f, end.y}, {width, _fontSize}}, _caretColor);
    }
}

} // namespace Platform
