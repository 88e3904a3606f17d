#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <string>
#include <string_view>

namespace Platform {

// A text drawn in its object's rectangle with the UI font, in the graphic's colour. Lines break
// at '\n' only; the font size is in canvas units and scales with the canvas. An outline (a colour
// with some opacity and a width in canvas units) rings every glyph, so a text over the 3D world
// reads whatever is behind it.
class Text : public Graphic {
public:
    static constexpr float DefaultFontSize = 36.0f;

    Text() = default;
    ~Text() override;

    void Fields(FieldVisitor& v) override;
    void Paint(UiPainter& painter) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    const Vector4& OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutline(const Vector4& color, float width) {
        _outlineColor = color;
        _outlineWidth = width;
    }
    bool HasOutline() const { return _outlineColor.w > 0.0f && _outlineWidth > 0.0f; }
    // A text caret drawn after the end of the text (input fields show it while focused).
    bool CaretVisible() const { return _caretVisible; }
    void SetCaret(bool visible, const Vector4& color) {
        _caretVisible = visible;
        _caretColor = color;
    }

private:
    std::string _text;
    float _fontSize = DefaultFontSize;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    Vector4 _outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _outlineWidth = 0.0f;
    bool _caretVisible = false;
    Vector4 _caretColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace Platform
