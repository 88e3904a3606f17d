/*
 * Drives a button with simulated presses, moves and releases and checks when it raises a click and
 * how it tints its graphic. Pointer positions go into Input, a world step lets the UI react, and
 * the fixture's counter records what the button raised. The positions only make sense against the
 * fixture's overlapping rectangles. ClickCounter stands in as a rival handler on the label, to
 * show which object a click is sent to.
 */
#include "platform/ui/Button.h"

#include "UiTestScene.h"
#include "platform/ui/IPointerClickHandler.h"

#include <functional>

namespace {

using namespace UiTesting;
using Platform::Button;
using Platform::CanvasGroup;
using Platform::Graphic;
using Platform::Vector4;

// Counts clicks, to see where the input module sends them.
class ClickCounter : public Platform::Behaviour, public Platform::IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// Members are initialised in declaration order, so a parent has to stay above its children. The
// cover has to stay below the button too: being made later, it is drawn later and takes the
// pointer in x 250..300, where the two overlap.
class ButtonTest : public UiTest {
protected:
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {720, 1280}, false);
    // The button covers 100..300 x 100..200; its label child 120..180; a cover drawn after it
    // overlaps its right end (250..350) and has no click handler.
    GameObject& buttonObject = MakeRect(panel, "Play", {100, 100}, {200, 100});
    GameObject& label = MakeRect(buttonObject, "Label", {20, 20}, {60, 60});
    GameObject& cover = MakeRect(panel, "Cover", {250, 100}, {100, 100});
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    // Declared after the counter, so it is destroyed first and the listener never outlives the int
    // it increments.
    Platform::Subscription subscription = button.OnClick.Subscribe([this] { ++clicks; });

    void SetUp() override {
        UiTest::SetUp();
        button.SetTargetGraphic(buttonObject.GetComponent<Graphic>());
    }
};

// The object that would handle the press must also be the one that would handle the release.
// Pressing the label at (130, 130) and releasing at (200, 180) counts, because both lead to the
// button.
TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverTheSameObject) {
    struct Case {
        const char* what;
        Vector2 press;
        Vector2 release;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on the button", {150, 150}, {160, 160}, 1},
        {"on its label, which has no handler of its own", {130, 130}, {135, 135}, 1},
        {"pressed on the label, released on the button", {130, 130}, {200, 180}, 1},
        {"released off every rectangle", {150, 150}, {600, 600}, 0},
        {"released where the cover lies over the button", {150, 150}, {280, 150}, 0},
        {"pressed on the cover over the button", {280, 150}, {150, 150}, 0},
        {"pressed beside the button", {50, 50}, {150, 150}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        Click(c.press, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }

    // Leaving and coming back before the release still clicks: only the release position counts.
    clicks = 0;
    Input::PointerDown({150, 150});
    world.Step();
    Input::PointerMove({600, 600});
    world.Step();
    Input::PointerMove({150, 150});
    // The return and the release share one step, so no step runs with the pointer back over the
    // button and still held.
    Input::PointerUp({150, 150});
    world.Step();
    EXPECT_EQ(clicks, 1);
}

// Same label-to-button gesture as in the test above, but here the label has a handler, so press
// and release lead to different objects and neither gets the click.
TEST_F(ButtonTest, AClickGoesToTheNearestClickHandlerUpFromThePress) {
    ClickCounter& own = label.AddComponent<ClickCounter>();
    Click({130, 130});
    EXPECT_EQ(own.clicks, 1);
    EXPECT_EQ(clicks, 0) << "the label's own handler takes the click";
    Click({130, 130}, {200, 180});
    EXPECT_EQ(own.clicks, 1) << "released on the button, not on the label that was pressed";
    EXPECT_EQ(clicks, 0);
    own.SetEnabled(false);
    Click({130, 130});
    EXPECT_EQ(clicks, 1) << "a disabled handler is passed over";
}

// Each case first clicks successfully, so a later missing click is due to the switch and not to a
// broken setup or a failed undo.
TEST_F(ButtonTest, AnInertButtonIgnoresClicksAndPress) {
    struct Case {
        const char* what;
        std::function<void()> apply;
        bool showsDisabled;
    };
    const Case cases[] = {
        {"not interactable", [this] { button.SetInteractable(false); }, true},
        {"disabled component", [this] { button.SetEnabled(false); }, true},
        {"under a group that is not interactable",
         [this] { panel.AddComponent<CanvasGroup>().SetInteractable(false); }, true},
        {"under a group that lets pointers through",
         [this] { panel.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, false},
        {"inactive object", [this] { buttonObject.SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        clicks = 0;
        Click({150, 150});
        ASSERT_EQ(clicks, 1) << c.what << ": the fixture clicks before the switch";
        c.apply();
        world.Step();
        Click({150, 150});
        // Press is called from code here, bypassing the pointer, and must raise nothing either:
        // the count stays at 1. The other two cases stop the pointer from reaching the button, so
        // no disabled tint is expected.
        if (c.showsDisabled) {
            button.Press();
            EXPECT_EQ(buttonObject.GetComponent<Graphic>()->Tint(), button.DisabledColor()) << c.what;
        }
        EXPECT_EQ(clicks, 1) << c.what;

        // Undo for the next case.
        button.SetInteractable(true);
        button.SetEnabled(true);
        buttonObject.SetActive(true);
        // Two of the cases add a group to the panel, so it is removed before the next one adds its
        // own.
        if (CanvasGroup* group = panel.GetComponent<CanvasGroup>()) {
            world.GetEngine().DestroyImmediate(*group);
        }
        world.Step();
    }
}

TEST_F(ButtonTest, TheTargetGraphicIsTintedByStateAndKeepsItsOwnColour) {
    Graphic& graphic = *buttonObject.GetComponent<Graphic>();
    graphic.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    button.SetPressedColor({0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(graphic.Tint(), button.NormalColor());

    Input::PointerDown({150, 150});
    world.Step();
    EXPECT_EQ(button.CurrentState(), Button::State::Pressed);
    EXPECT_EQ(graphic.Tint(), Vector4(0.5f, 0.5f, 0.5f, 1.0f));
    // Tint and own colour are multiplied per channel: 1.0 x 0.5, 0.5 x 0.5, 0.0 x 0.5, 1.0 x 1.0.
    EXPECT_EQ(graphic.TintedColor(), Vector4(0.5f, 0.25f, 0.0f, 1.0f));
    Input::PointerUp({600, 600});
    world.Step();
    EXPECT_EQ(graphic.Tint(), button.NormalColor()) << "released off the button: back to normal";

    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    world.Step();
    EXPECT_EQ(graphic.Tint(), button.DisabledColor()) << "follows a group switched under it";
    group.SetInteractable(true);
    world.Step();
    EXPECT_EQ(graphic.Tint(), button.NormalColor());
    EXPECT_EQ(graphic.Color(), Vector4(1.0f, 0.5f, 0.0f, 1.0f));
}

} // namespace
