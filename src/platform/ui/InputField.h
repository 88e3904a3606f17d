#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace Platform {

// A one-line text entry. A click focuses it (one field at a time); the window forwards typed
// text, backspace and enter to the focused field. Its text shows in the text component with a
// blinking caret while focused; the placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    InputField() = default;
    ~InputField() override;

    void Fields(FieldVisitor& v) override;

    // The field that typing goes to; null when none has the focus.
    static InputField* Focused();

    const std::string& GetText() const { return _text; }
    // Cut to the character limit; raises OnValueChanged when the text changes.
    void SetText(std::string_view text);
    int CharacterLimit() const { return _characterLimit; }
    // 0 for no limit; counted in characters, not bytes.
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Text* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Text* placeholder);

    bool IsFocused() const { return Focused() == this; }
    // Focusing an inert field does nothing.
    void Focus();
    void Unfocus();

    // Typed text (UTF-8): control characters are dropped, the limit is kept. Only while focused.
    void TypeText(std::string_view text);
    // Removes the last character. Only while focused.
    void Backspace();
    // Ends editing: raises OnSubmit with the text and gives up the focus.
    void Submit();

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnSubmit;

    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Text> _placeholder;
    Vector4 _caretColor{0.1f, 0.1f, 0.1f, 1.0f};
    float _caretBlinkRate = 1.7f; // blinks per second; 0 keeps it on
    float _focusTime = 0.0f;
};

} // namespace Platform
