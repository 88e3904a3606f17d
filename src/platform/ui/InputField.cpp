/*
 * Keeps one process-wide pointer to the field that has the focus, and edits that field's UTF-8
 * text. Typing and setting text both pass through the same filter, which drops control characters
 * and enforces the limit. Each change of text or focus then ends in Refresh, which pushes the
 * state into the text and placeholder components. Change events are raised after that refresh, so
 * handlers find the display up to date. LateUpdate refreshes the focused field again so its caret
 * can blink.
 */
#include "platform/ui/InputField.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"

#include <cmath>

namespace Platform {

namespace {

InputField* focused = nullptr;

// UTF-8 bytes after the first of a character have the form 10xxxxxx: in 0xC3 0xA9 only 0xA9
// matches, so the pair counts as one character.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += IsContinuation(c) ? 0 : 1;
    }
    return count;
}

// Appends `text` to `out` without control characters, keeping at most `limit` characters
// (0: no limit); a character is never split.
void AppendLimited(std::string& out, std::string_view text, int limit) {
    std::size_t count = CountCharacters(out);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        while (i + length < text.size() && IsContinuation(text[i + length])) {
            ++length;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0x20u && lead != 0x7Fu) {
            // With limit 3, "a", 0xC3 0xA9 and "b" fill four bytes but three characters, so a
            // following "c" ends the loop.
            if (limit > 0 && count >= static_cast<std::size_t>(limit)) {
                return;
            }
            out.append(text.substr(i, length));
            ++count;
        }
        i += length;
    }
}

} // namespace

InputField::~InputField() {
    // Clears the pointer directly, since Unfocus would also refresh the text components during
    // destruction.
    if (focused == this) {
        focused = nullptr;
    }
}

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("_text", _text);
    v("_characterLimit", _characterLimit);
    v("_textComponent", _textComponent);
    v("_placeholder", _placeholder);
    v("_caretColor", _caretColor);
    v("_caretBlinkRate", _caretBlinkRate);
}

InputField* InputField::Focused() {
    return focused;
}

void InputField::Awake() {
    Refresh();
}

void InputField::OnDisable() {
    Unfocus();
}

void InputField::OnDestroy() {
    Unfocus();
}

void InputField::SetText(std::string_view text) {
    std::string limited;
    AppendLimited(limited, text, _characterLimit);
    // Compared after filtering, so text differing only in dropped characters raises no event.
    if (limited == _text) {
        return;
    }
    _text = std::move(limited);
    Refresh();
    OnValueChanged.Raise(_text);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Refresh();
}

void InputField::SetPlaceholder(Text* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::Focus() {
    if (!IsInteractable() || focused == this) {
        return;
    }
    // Must come before the assignment below, because Unfocus clears the shared pointer; it also
    // hides the other field's caret.
    if (focused != nullptr) {
        focused->Unfocus();
    }
    focused = this;
    _focusTime = Time::RealtimeSinceStartup();
    Refresh();
}

void InputField::Unfocus() {
    if (focused != this) {
        return;
    }
    focused = nullptr;
    Refresh();
}

void InputField::TypeText(std::string_view text) {
    if (!IsFocused() || !IsInteractable()) {
        return;
    }
    const std::size_t before = _text.size();
    AppendLimited(_text, text, _characterLimit);
    if (_text.size() != before) {
        Refresh();
        OnValueChanged.Raise(_text);
    }
}

void InputField::Backspace() {
    if (!IsFocused() || !IsInteractable() || _text.empty()) {
        return;
    }
    // Steps back to the lead byte: for "a" followed by 0xC3 0xA9, end goes from 2 to 1 and "a"
    // remains.
    std::size_t end = _text.size() - 1;
    while (end > 0 && IsContinuation(_text[end])) {
        --end;
    }
    _text.resize(end);
    Refresh();
    OnValueChanged.Raise(_text);
}

void InputField::Submit() {
    if (!IsFocused()) {
        return;
    }
    // The focus goes first, so a handler that focuses this field again keeps it focused.
    Unfocus();
    OnSubmit.Raise(_text);
}

void InputField::OnPointerClick(const PointerEventData&) {
    Focus();
}

void InputField::LateUpdate() {
    if (!IsFocused()) {
        return;
    }
    if (!IsInteractable()) {
        Unfocus();
        return;
    }
    Refresh();
}

void InputField::Refresh() {
    Text* text = _textComponent.Get();
    if (text != nullptr) {
        text->SetText(_text);
        bool caret = IsFocused();
        if (caret && _caretBlinkRate > 0.0f) {
            // Phase counts blinks since focusing and starts at 0, so the caret shows at once. At
            // rate 1.7 it is on for about 0.29 s, then off as long.
            const float phase = (Time::RealtimeSinceStartup() - _focusTime) * _caretBlinkRate;
            caret = phase - std::floor(phase) < 0.5f;
        }
        text->SetCaret(caret, _caretColor);
    }
    if (Text* placeholder = _placeholder.Get()) {
        placeholder->SetEnabled(_text.empty());
    }
}

} // namespace Platform
