#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace Platform {

// A choice among strings. The caption shows the chosen option; a click opens the list of option
// rows under the control (above it when there is no room below), drawn and hit on top of
// everything; clicking a row picks it and closes the list, clicking beside the list only closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    // The list's canvas sits this far above the control's canvas.
    static constexpr int ListSortingOffset = 1000;

    Dropdown() = default;
    ~Dropdown() override;

    void Fields(FieldVisitor& v) override;

    const std::vector<std::string>& Options() const { return _options; }
    // Keeps the value if it is still an option, else the last option (or 0).
    void SetOptions(std::vector<std::string> options);
    void AddOption(std::string option);
    int Value() const { return _value; }
    // Clamped to the options; raises OnValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Text* CaptionText() const { return _captionText.Get(); }
    void SetCaptionText(Text* caption);

    bool IsOpen() const { return static_cast<bool>(_list); }
    void Show();
    void Hide();
    // What clicking row `index` does: pick it and close the list.
    void Pick(int index);
    // The open list's row objects, for tests and tools; empty when closed.
    GameObject* ListObject() const { return _list.Get(); }

    Event<int> OnValueChanged;

    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void RefreshCaption();

    std::vector<std::string> _options;
    int _value = 0;
    Ref<Text> _captionText;
    float _rowHeight = 60.0f;
    float _fontSize = 0.0f; // 0: the caption's
    Vector4 _listColor{0.95f, 0.95f, 0.95f, 1.0f};
    Vector4 _selectedRowColor{0.8f, 0.87f, 1.0f, 1.0f};
    Vector4 _rowTextColor{0.1f, 0.1f, 0.1f, 1.0f};
    Ref<GameObject> _list;
};

// One row of an open dropdown list (index >= 0), or the blocker behind the rows (index -1) that
// closes the list when something beside it is clicked.
class DropdownItem final : public Behaviour, public IPointerClickHandler {
public:
    Ref<Dropdown> dropdown;
    int index = -1;

    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace Platform
