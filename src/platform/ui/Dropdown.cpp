/*
 * Keeps an index into a list of strings and builds a temporary object tree to choose from. Show
 * creates a canvas under the control with a blocker and one row per option; each of these carries
 * a DropdownItem whose click calls back into Pick or Hide. The setters and Pick change the value
 * through Set, which clamps it, refreshes the caption and raises OnValueChanged if asked to. The
 * open list is remembered in _list alone, so IsOpen turns false as soon as Hide resets it.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Platform {

namespace {

RectTransform& AddRect(GameObject& object, GameObject& parent) {
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    return object.AddComponent<RectTransform>();
}

// A rectangle at a fixed place in its (full-canvas) parent.
void Place(RectTransform& rect, const Rect& where) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetAnchoredPosition(where.min);
    rect.SetSizeDelta(where.size);
}

void Stretch(RectTransform& rect, const Vector2& inset) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    // The inset comes off both sides, hence the factor: 8 units of inset give a size delta of -16.
    rect.SetSizeDelta(-2.0f * inset);
}

} // namespace

Dropdown::~Dropdown() = default;

void Dropdown::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("_options", _options);
    v("_value", _value);
    v("_captionText", _captionText);
    v("_rowHeight", _rowHeight);
    v("_fontSize", _fontSize);
    v("_listColor", _listColor);
    v("_selectedRowColor", _selectedRowColor);
    v("_rowTextColor", _rowTextColor);
}

void Dropdown::Awake() {
    // Brings a value that came through Fields into range without raising an event. Set returns
    // early when the value already fits, so the caption needs its own refresh.
    Set(_value, false);
    RefreshCaption();
}

void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // The options must be replaced first, because Set clamps against them: value 4 with two new
    // options becomes 1 and listeners are told. If the index still fits, no event is raised, even
    // when the text behind it is different.
    Set(_value, true);
    RefreshCaption();
}

void Dropdown::AddOption(std::string option) {
    _options.push_back(std::move(option));
    // The value stays valid when an option is appended, but the first option gives value 0 a text
    // to show.
    RefreshCaption();
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::SetCaptionText(Text* caption) {
    _captionText = caption;
    RefreshCaption();
}

void Dropdown::Set(int value, bool notify) {
    // With no options this is 0 and not -1, since std::clamp needs a lower bound that is not above
    // the upper one.
    const int last = std::max(0, static_cast<int>(_options.size()) - 1);
    const int clamped = std::clamp(value, 0, last);
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    RefreshCaption();
    if (notify) {
        // Raised last, so that a listener reading the value or the caption finds the new choice.
        OnValueChanged.Raise(_value);
    }
}

void Dropdown::RefreshCaption() {
    if (Text* caption = _captionText.Get()) {
        const std::size_t index = static_cast<std::size_t>(_value);
        caption->SetText(index < _options.size() ? std::string_view(_options[index]) : std::string_view());
    }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    if (IsOpen()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const RectTransform* ownRect = GetComponent<RectTransform>();
    if (IsOpen() || !IsInteractable() || canvas == nullptr || ownRect == nullptr || _options.empty()) {
        return;
    }
    GameObject& self = GetGameObject();
    // The list is a canvas of its own, so that it is drawn and hit above everything else; it
    // covers the same screen as the control's canvas, in the same units.
    GameObject& list = GameObject::Create("Dropdown List", self.GetScene());
    Stretch(AddRect(list, self), Vector2(0.0f));
    Canvas& listCanvas = list.AddComponent<Canvas>();
    listCanvas.SetReferenceResolution(canvas->ReferenceResolution());
    listCanvas.SetMatchWidthOrHeight(canvas->MatchWidthOrHeight());
    listCanvas.SetSortingOrder(canvas->SortingOrder() + ListSortingOffset);

    GameObject& blocker = GameObject::Create("Blocker", self.GetScene());
    Stretch(AddRect(blocker, list), Vector2(0.0f));
    // Invisible, yet still a raycast target, which is what lets it catch clicks beside the rows.
    blocker.AddComponent<Graphic>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    DropdownItem& blockerItem = blocker.AddComponent<DropdownItem>();
    blockerItem.dropdown = this;

    const Rect control = ownRect->WorldRect();
    const Rect area = canvas->CanvasRect();
    const float height = _rowHeight * static_cast<float>(_options.size());
    // The list opens downwards if it fits there, and also if it fits on neither side. Four rows of
    // 60 need 240: a control whose lower edge is at 300 opens down to 60. One from 100 to 160 on a
    // canvas 1280 high has no room below, but 160 + 240 = 400 fits, so the list's top is at 400.
    const bool below = control.min.y - height >= area.min.y || control.Max().y + height > area.Max().y;
    const float top = below ? control.min.y : control.Max().y + height;
    const float fontSize = _fontSize > 0.0f ? _fontSize
                           : _captionText   ? _captionText->FontSize()
                                            : Text::DefaultFontSize;
    for (std::size_t i = 0; i < _options.size(); ++i) {
        GameObject& row =
            GameObject::Create("Item " + std::to_string(i) + ": " + _options[i], self.GetScene());
        // Place wants the lower left corner, hence i + 1: with the top at 300 and rows of 60, row
        // 0 starts at 240 and row 1 at 180.
        Place(AddRect(row, list), Rect{{control.min.x, top - _rowHeight * static_cast<float>(i + 1)},
                                       {control.Width(), _rowHeight}});
        row.AddComponent<Graphic>().SetColor(static_cast<int>(i) == _value ? _selectedRowColor : _listColor);
        DropdownItem& item = row.AddComponent<DropdownItem>();
        item.dropdown = this;
        item.index = static_cast<int>(i);

        GameObject& label = GameObject::Create("Label", self.GetScene());
        Stretch(AddRect(label, row), Vector2(fontSize * 0.4f, 0.0f));
        Text& text = label.AddComponent<Text>();
        text.SetText(_options[i]);
        text.SetFontSize(fontSize);
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetColor(_rowTextColor);
        // Leaves the pointer to the row's graphic, which sits on the object that has the click
        // handler.
        text.SetRaycastTarget(false);
    }
    _list = &list;
}

void Dropdown::Hide() {
    GameObject* list = _list.Get();
    // Reset before the list is switched off, so a nested or repeated Hide finds nothing to do.
    _list.Reset();
    if (list == nullptr) {
        return;
    }
    // Out of sight and out of reach now; gone at the end of the frame.
    list->SetActive(false);
    if (Engine* engine = Engine::CurrentOrNull()) {
        // The deferred destruction matters when a row's click led here: its DropdownItem is still
        // running.
        engine->Destroy(*list);
    }
}

void Dropdown::Pick(int index) {
    // Closing comes first, so a listener of OnValueChanged may open the list again without having
    // it closed on return.
    Hide();
    SetValue(index);
}

void DropdownItem::OnPointerClick(const PointerEventData&) {
    Dropdown* owner = dropdown.Get();
    if (owner == nullptr) {
        return;
    }
    if (index >= 0) {
        owner->Pick(index);
    } else {
        owner->Hide();
    }
}

} // namespace Platform
