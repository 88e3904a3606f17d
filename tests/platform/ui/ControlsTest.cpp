/*
 * Exercises the slider, toggle, dropdown and input field through simulated clicks and drags as
 * well as direct calls. The fixtures build a control on a shared canvas, wire up its parts in
 * SetUp and record the events it raises in a vector. Comparing that vector at the end shows both
 * which changes were announced and which were silent. Expected values follow from the control's
 * rectangle, so moving or resizing one means working out the numbers again.
 */
#include "UiTestScene.h"
#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

using namespace UiTesting;
using Platform::CanvasGroup;
using Platform::Dropdown;
using Platform::Graphic;
using Platform::InputField;
using Platform::Slider;
using Platform::Text;
using Platform::Toggle;
using Platform::UiInput;

// Derived fixtures place their controls on this canvas. As a base class member it is ready before
// their own member initialisers use it.
class ControlsTest : public UiTest {
protected:
    GameObject& canvas = MakeCanvas();
};

// --- Slider: 100..500 x 100..150, range 10..20, with a fill and a handle.
class SliderTest : public ControlsTest {
protected:
    GameObject& sliderObject = MakeRect(canvas, "Volume", {100, 100}, {400, 50});
    GameObject& fillObject = MakeRect(sliderObject, "Fill", {0, 0}, {0, 0});
    GameObject& handleObject = MakeRect(sliderObject, "Handle", {0, 0}, {20, 50});
    Slider& slider = sliderObject.AddComponent<Slider>();
    // Has to stay above the listener, which writes into it and must be destroyed first.
    std::vector<float> changes;
    Platform::Subscription listener =
        slider.OnValueChanged.Subscribe([this](float v) { changes.push_back(v); });

    void SetUp() override {
        ControlsTest::SetUp();
        RectTransform& fill = *fillObject.GetComponent<RectTransform>();
        // With both horizontal anchors at 0 and no extra size, the fill's width comes entirely
        // from its right anchor, which the slider moves as its value changes.
        fill.SetAnchorMin({0, 0});
        fill.SetAnchorMax({0, 1});
        fill.SetSizeDelta({0, 0});
        slider.SetFillRect(&fill);
        slider.SetHandleRect(handleObject.GetComponent<RectTransform>());
        slider.SetRange(10.0f, 20.0f);
        // Setting the range can pull the value in and raise a change, so whatever was recorded
        // during setup is dropped.
        changes.clear();
    }
};

// The value is 10 + 10 x (x - 100) / 400, held to 10..20. Pressing at 450 gives 18.75; dragging to
// 700 would give 25 and ends at 20, and dragging to -50 ends at 10.
TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointerAndClampIt) {
    struct Case {
        float press;
        float drag;
        float afterPress;
        float afterDrag;
    };
    const Case cases[] = {
        {300, 400, 15.0f, 17.5f},  {100, 500, 10.0f, 20.0f}, {200, 700, 12.5f, 20.0f},
        {450, -50, 18.75f, 10.0f}, {300, 300, 15.0f, 15.0f},
    };
    for (const Case& c : cases) {
        // A start value that no case expects, so a press that did nothing cannot pass by keeping
        // the previous result.
        slider.SetValue(11.0f);
        Input::PointerDown({c.press, 125});
        world.Step();
        EXPECT_FLOAT_EQ(slider.Value(), c.afterPress) << "pressed at " << c.press;
        Input::PointerMove({c.drag, 400}); // far off the slider vertically: still dragging it
        world.Step();
        EXPECT_FLOAT_EQ(slider.Value(), c.afterDrag) << "dragged to " << c.drag;
        Input::PointerUp({c.drag, 400});
        world.Step();
    }
    // The fill's right anchor and the handle follow the value.
    EXPECT_FLOAT_EQ(fillObject.GetComponent<RectTransform>()->AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(fillObject.GetComponent<RectTransform>()->AnchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(handleObject.GetComponent<RectTransform>()->AnchorMin().x, 0.5f);
    // The last case left the value at 15, halfway, so the fill ends at 100 + 0.5 x 400.
    EXPECT_FLOAT_EQ(fillObject.GetComponent<RectTransform>()->WorldRect().Max().x, 300.0f);

    // On a double-size screen the pointer counts in pixels, the slider in canvas units.
    Platform::Screen::SetSize(1440, 2560);
    // At scale 2 this is canvas position (400, 125), which gives 17.5 as in the first case above.
    Input::PointerDown({800, 250});
    world.Step();
    EXPECT_FLOAT_EQ(slider.Value(), 17.5f);
    Input::PointerUp({800, 250});
    world.Step();
}

TEST_F(SliderTest, SetValueClampsAndRaisesOnlyOnChange) {
    struct Case {
        float set;
        float value;
    };
    const Case cases[] = {{12.0f, 12.0f}, {12.0f, 12.0f}, {25.0f, 20.0f}, {30.0f, 20.0f}, {-5.0f, 10.0f}};
    for (const Case& c : cases) {
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.value);
    }
    // Five calls but three events: the second 12 changes nothing, and 30 clamps to the 20 that was
    // already there.
    EXPECT_EQ(changes, (std::vector<float>{12.0f, 20.0f, 10.0f}));
    // The silent setter still moves the fill: 15 is halfway through 10..20.
    slider.SetValueWithoutNotify(15.0f);
    EXPECT_FLOAT_EQ(fillObject.GetComponent<RectTransform>()->AnchorMax().x, 0.5f);
    slider.SetRange(16.0f, 18.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 16.0f) << "a narrower range pulls the value in";
    EXPECT_EQ(changes.back(), 16.0f);
}

// The same click at x 400 is tried under each lock and then with both lifted. Its success at the
// end, giving 17.5, shows that the locks were what stopped it.
TEST_F(SliderTest, AnInertSliderIgnoresThePointer) {
    slider.SetValue(12.0f);
    slider.SetInteractable(false);
    Click({400, 125});
    EXPECT_FLOAT_EQ(slider.Value(), 12.0f);
    slider.SetInteractable(true);
    canvas.AddComponent<CanvasGroup>().SetInteractable(false);
    Click({400, 125});
    EXPECT_FLOAT_EQ(slider.Value(), 12.0f);
    canvas.GetComponent<CanvasGroup>()->SetInteractable(true);
    Click({400, 125});
    EXPECT_FLOAT_EQ(slider.Value(), 17.5f);
}

// --- Toggle
TEST_F(ControlsTest, AToggleFlipsOnClickAndShowsItsCheckmarkOnlyWhenOn) {
    GameObject& box = MakeRect(canvas, "Sound", {100, 100}, {100, 100});
    GameObject& check = MakeRect(box, "Check", {10, 10}, {80, 80});
    Toggle& toggle = box.AddComponent<Toggle>();
    toggle.SetCheckGraphic(check.GetComponent<Graphic>());
    std::vector<bool> changes;
    Platform::Subscription listener =
        toggle.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });

    ASSERT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.GetComponent<Graphic>()->Enabled());
    Click({150, 150}); // on the checkmark: the click bubbles up to the toggle
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.GetComponent<Graphic>()->Enabled());
    // Inside the box but beside the checkmark, which covers 110..190, so this hits the toggle's
    // own rectangle.
    Click({105, 105});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.GetComponent<Graphic>()->Enabled());
    Click({105, 105}, {300, 300});
    EXPECT_TRUE(toggle.IsOn()) << "released elsewhere";
    toggle.SetInteractable(false);
    Click({105, 105});
    EXPECT_TRUE(toggle.IsOn());
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.GetComponent<Graphic>()->Enabled());
    // Two events for the two completed clicks. The release elsewhere, the click while not
    // interactable and the silent setter add none.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// --- Dropdown: 100..400 x 600..660 with three options; rows are 60 high under it.
class DropdownTest : public ControlsTest {
protected:
    GameObject& dropdownObject = MakeRect(canvas, "Quality", {100, 600}, {300, 60});
    GameObject& captionObject = MakeRect(dropdownObject, "Caption", {0, 0}, {300, 60}, false);
    Text& caption = captionObject.AddComponent<Text>();
    Dropdown& dropdown = dropdownObject.AddComponent<Dropdown>();
    std::vector<int> changes;
    Platform::Subscription listener =
        dropdown.OnValueChanged.Subscribe([this](int v) { changes.push_back(v); });

    void SetUp() override {
        ControlsTest::SetUp();
        // The caption covers the whole control, so it is taken out of raycasts and clicks land on
        // the dropdown itself.
        caption.SetRaycastTarget(false);
        dropdown.SetCaptionText(&caption);
        // Choosing the options also fills the caption, which shows "Low" for value 0 before
        // anything is clicked.
        dropdown.SetOptions({"Low", "Medium", "High"});
    }
};

TEST_F(DropdownTest, ClickingOpensTheListAndPickingARowClosesIt) {
    EXPECT_EQ(caption.GetText(), "Low");
    // Something drawn after the dropdown where its list will open.
    GameObject& below = MakeRect(canvas, "Below", {100, 400}, {300, 200});
    Click({200, 630});
    ASSERT_TRUE(dropdown.IsOpen());
    GameObject* list = dropdown.ListObject();
    ASSERT_NE(list, nullptr);
    // The point lies in the Medium row and also inside the later drawn rectangle, so drawing order
    // alone would let that rectangle win.
    EXPECT_NE(UiInput::Raycast({200, 510}), &below) << "the open list is on top";

    // Rows: Low 540..600, Medium 480..540, High 420..480.
    Click({200, 450});
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(caption.GetText(), "High");
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(UiInput::Raycast({200, 450}), &below) << "a closed list catches nothing";
    world.Step();
    // Only the caption made by the fixture remains as a child.
    EXPECT_EQ(dropdownObject.GetTransform().ChildCount(), 1u) << "the list is gone";

    Click({200, 630});
    // Picks Medium, index 1. A second opening works as the first did, and the events hold both
    // picks in order.
    Click({200, 510});
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

// Closing without a pick must leave the value at 0 and raise nothing, whether the click lands
// elsewhere or on the control.
TEST_F(DropdownTest, ClickingBesideTheListOnlyClosesIt) {
    Click({200, 630});
    ASSERT_TRUE(dropdown.IsOpen());
    Click({600, 100});
    EXPECT_FALSE(dropdown.IsOpen());
    Click({200, 630});
    Click({200, 630}); // the control itself toggles it shut
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_TRUE(changes.empty());

    dropdown.SetInteractable(false);
    Click({200, 630});
    EXPECT_FALSE(dropdown.IsOpen());
}

TEST_F(DropdownTest, AListWithNoRoomBelowOpensAbove) {
    // The control now spans y 60..120. Three rows need 180 units and only 60 are left below it.
    dropdownObject.GetComponent<RectTransform>()->SetAnchoredPosition({100, 60});
    Click({200, 90});
    ASSERT_TRUE(dropdown.IsOpen());
    // Above, in the same order: Low 240..300, Medium 180..240, High 120..180.
    Click({200, 150});
    EXPECT_EQ(dropdown.Value(), 2);
}

// An index past the end becomes the last one, so 7 turns into 2 with three options. Shortening the
// options pulls the value in the same way, and the caption follows.
TEST_F(DropdownTest, TheValueStaysAmongTheOptions) {
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.Value(), 2);
    dropdown.SetOptions({"Only"});
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(caption.GetText(), "Only");
    dropdown.SetOptions({});
    EXPECT_EQ(caption.GetText(), "");
    Click({200, 630});
    EXPECT_FALSE(dropdown.IsOpen()) << "nothing to choose from";
}

// --- InputField
class InputFieldTest : public ControlsTest {
protected:
    // Spans 100..500 x 100..160, so clicks at (150, 130) hit it. Text and placeholder cover the
    // same area, and the field decides which of them shows.
    GameObject& fieldObject = MakeRect(canvas, "Name", {100, 100}, {400, 60});
    GameObject& textObject = MakeRect(fieldObject, "Text", {0, 0}, {400, 60}, false);
    GameObject& placeholderObject = MakeRect(fieldObject, "Placeholder", {0, 0}, {400, 60}, false);
    Text& text = textObject.AddComponent<Text>();
    Text& placeholder = placeholderObject.AddComponent<Text>();
    InputField& field = fieldObject.AddComponent<InputField>();
    std::vector<std::string> submitted;
    Platform::Subscription listener =
        field.OnSubmit.Subscribe([this](const std::string& s) { submitted.push_back(s); });

    void SetUp() override {
        ControlsTest::SetUp();
        field.SetTextComponent(&text);
        field.SetPlaceholder(&placeholder);
    }
};

TEST_F(InputFieldTest, TypingGoesToTheFieldFocusedByAClick) {
    // Without the focus typed text is dropped, so the placeholder stays visible.
    field.TypeText("ignored");
    EXPECT_EQ(field.GetText(), "");
    EXPECT_TRUE(placeholder.Enabled());
    Click({150, 130});
    ASSERT_EQ(InputField::Focused(), &field);
    EXPECT_TRUE(text.CaretVisible());

    field.TypeText("Zoë");
    // Newline, tab and delete are filtered out and the exclamation mark is kept. It also ends the
    // hex escape: a digit or a letter from a to f in its place would be read as part of the
    // number.
    field.TypeText("\n\t\x7f!");
    EXPECT_EQ(field.GetText(), "Zoë!");
    EXPECT_EQ(text.GetText(), "Zoë!");
    EXPECT_FALSE(placeholder.Enabled());
    // The first call removes the exclamation mark, the second the whole ë. Removing a single byte
    // would leave broken UTF-8 behind.
    field.Backspace();
    field.Backspace();
    EXPECT_EQ(field.GetText(), "Zo") << "a two-byte character goes whole";
    // Submitting raises the event with the current text and gives up the focus, so the typing that
    // follows is ignored.
    field.Submit();
    EXPECT_EQ(submitted, std::vector<std::string>{"Zo"});
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_FALSE(text.CaretVisible());
    field.TypeText("x");
    EXPECT_EQ(field.GetText(), "Zo");
}

// The limit applies to characters, not bytes: "ééx" is three characters in five bytes. It holds
// for SetText as well, and when "ab" has room for one more, only the first é is taken.
TEST_F(InputFieldTest, TheCharacterLimitCountsCharacters) {
    field.SetCharacterLimit(3);
    field.Focus();
    field.TypeText("ééxyz");
    EXPECT_EQ(field.GetText(), "ééx");
    field.SetText("abcdef");
    EXPECT_EQ(field.GetText(), "abc");
    field.Backspace();
    field.TypeText("éé");
    EXPECT_EQ(field.GetText(), "abé");
}

// The focus is shared by all fields through the static Focused, so taking it for one field removes
// it from the other.
TEST_F(InputFieldTest, OneFieldHasTheFocusAndPressingElsewhereTakesIt) {
    GameObject& otherObject = MakeRect(canvas, "Other", {100, 300}, {400, 60});
    InputField& other = otherObject.AddComponent<InputField>();
    Click({150, 130});
    EXPECT_EQ(InputField::Focused(), &field);
    Click({150, 330});
    EXPECT_EQ(InputField::Focused(), &other);
    Click({150, 130});
    Click({600, 1000});
    EXPECT_EQ(InputField::Focused(), nullptr) << "pressed on nothing";

    Click({150, 130});
    field.SetInteractable(false);
    // The step gives the field a chance to notice that it may no longer be used and to release the
    // focus.
    world.Step();
    EXPECT_EQ(InputField::Focused(), nullptr) << "an inert field lets go";
    Click({150, 130});
    EXPECT_EQ(InputField::Focused(), nullptr);

    other.Focus();
    // Destroying the focused field must clear the shared pointer, or Focused would return a field
    // that no longer exists.
    world.GetEngine().DestroyImmediate(otherObject);
    EXPECT_EQ(InputField::Focused(), nullptr);
}

} // namespace
