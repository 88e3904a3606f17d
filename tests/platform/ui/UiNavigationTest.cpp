/*
 * Tests moving a focus between buttons with keys and pressing the one that has it. Tap sends a key
 * through Keyboard and a world step, navigation reacts in that step, and the outcome is read from
 * UiNavigation::Target(), from ShownFocus() or from the presses that the click handlers count.
 * With no focus chosen the target is the primary button, if one is on the screen.
 */
#include "platform/ui/UiNavigation.h"

#include "platform/input/InputDevice.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestScene.h"

#include <map>

namespace {

using namespace UiTesting;
using Platform::Button;
using Platform::Keyboard;
using Platform::UiNavigation;

// A menu on the 720 x 1280 screen: Play (primary) at the top, Left and Right on a row below, and
// three buttons keys must never reach: one hidden, one under a panel, one switched off.
class UiNavigationTest : public UiTest {
protected:
    UiNavigation navigation;
    GameObject* canvas = nullptr;
    // Counts clicks by button name. A name gets an entry with its first press, so empty() means
    // that nothing was pressed at all; reading with presses[name] adds an entry too.
    std::map<std::string, int> presses;
    std::vector<Platform::Subscription> subscriptions;

    void SetUp() override {
        UiTest::SetUp();
        Keyboard::SetPresent(true);
        world.GetEngine().AddModule(navigation);
        canvas = &MakeCanvas();
        AddButton("Play", {260, 800}, true);
        AddButton("Left", {100, 500});
        AddButton("Right", {420, 500});
        AddButton("Hidden", {260, 300}).SetActive(false);
        AddButton("Covered", {260, 150});
        // Created after Covered, so it lies on top; its x 200..500 and y 100..250 enclose the
        // button's 260..460 and 150..250.
        MakeRect(*canvas, "Panel", {200, 100}, {300, 150});
        AddButton("Inert", {260, 1000}).GetComponent<Button>()->SetInteractable(false);
        // One step lets navigation see the finished layout, since some tests read its state before
        // they tap a key.
        world.Step();
    }
    void TearDown() override {
        // navigation belongs to this fixture and is destroyed before the base's world, so the
        // engine has to let go of it here.
        world.GetEngine().RemoveModule(navigation);
        UiTest::TearDown();
    }

    GameObject& AddButton(const std::string& name, const Vector2& at, bool primary = false) {
        GameObject& object = MakeRect(*canvas, name, at, {200, 100});
        Button& button = object.AddComponent<Button>();
        button.SetPrimary(primary);
        subscriptions.push_back(button.OnClick.Subscribe([this, name] { ++presses[name]; }));
        return object;
    }
    // The key is down for exactly one step. The release and NewFrame come after it, so another tap
    // of the same key counts anew, as the Tab cycle needs.
    void Tap(Keyboard::Key key) {
        Keyboard::KeyDown(key);
        world.Step();
        Keyboard::KeyUp(key);
        Keyboard::NewFrame();
    }
    std::string Target() const {
        const Button* target = UiNavigation::Target();
        return target != nullptr ? target->GetGameObject().Name() : "none";
    }
};

TEST_F(UiNavigationTest, EnterPressesThePrimaryButtonUntilTheFocusMoves) {
    EXPECT_TRUE(UiNavigation::MenuUp());
    Tap(Keyboard::Key::Enter);
    EXPECT_EQ(presses["Play"], 1);
    Tap(Keyboard::Key::Tab);
    Tap(Keyboard::Key::Enter);
    EXPECT_EQ(presses["Left"], 1) << "Tab went from Play to the next button in reading order";
    EXPECT_EQ(presses["Play"], 1);
}

TEST_F(UiNavigationTest, TabCyclesThroughTheReachableButtonsInReadingOrder) {
    std::vector<std::string> order;
    // Three buttons can be reached, so the fourth tap shows the wrap from Play back to Left.
    for (int i = 0; i < 4; ++i) {
        Tap(Keyboard::Key::Tab);
        order.push_back(Target());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Left", "Right", "Play", "Left"}))
        << "hidden, covered and switched-off buttons are skipped";
}

struct ArrowCase {
    const char* name;
    std::vector<Keyboard::Key> keys;
    const char* target;
};

// The base fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class Arrows : public UiNavigationTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, MoveTheFocusTheWayTheyPoint) {
    for (const Keyboard::Key key : GetParam().keys) {
        Tap(key);
    }
    EXPECT_EQ(Target(), GetParam().target);
}

using K = Keyboard::Key;
// Play's centre is at x 360, Left's at 200 and Right's at 520, both 160 away, and Down is expected
// to take Left. Inert lies above Play, and Hidden and Covered lie below the row, so the two cases
// that stay also show that arrows do not land on those.
INSTANTIATE_TEST_SUITE_P(Cases, Arrows,
                         ::testing::Values(ArrowCase{"NothingPressedIsThePrimary", {}, "Play"},
                                           ArrowCase{"DownFromPlayTakesTheNearer", {K::Down}, "Left"},
                                           ArrowCase{"ThenRight", {K::Down, K::Right}, "Right"},
                                           ArrowCase{"BackUp", {K::Down, K::Right, K::Up}, "Play"},
                                           ArrowCase{"NothingFurtherUpStays", {K::Up}, "Play"},
                                           ArrowCase{"NothingBelowTheRowStays", {K::Down, K::Down}, "Left"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiNavigationTest, WithoutAPrimaryOnScreenArrowsLeaveTheFocusAndEnterPressesNothing) {
    canvas->GetTransform().Find("Play")->GetGameObject().SetActive(false);
    world.Step();
    EXPECT_FALSE(UiNavigation::MenuUp()) << "a run's HUD: arrows steer";
    Tap(Keyboard::Key::Down);
    EXPECT_EQ(Target(), "none");
    Tap(Keyboard::Key::Enter);
    EXPECT_TRUE(presses.empty());
    Tap(Keyboard::Key::Tab);
    Tap(Keyboard::Key::Enter);
    EXPECT_EQ(presses["Left"], 1) << "Tab still reaches a button";
}

TEST_F(UiNavigationTest, AFocusedButtonThatLeavesTheScreenHandsBackToThePrimary) {
    Tap(Keyboard::Key::Tab);
    ASSERT_EQ(Target(), "Left");
    canvas->GetTransform().Find("Left")->GetGameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(Target(), "Play");
    canvas->GetTransform().Find("Left")->GetGameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(Target(), "Left") << "the focus comes back with it";
}

TEST_F(UiNavigationTest, TheFocusIsShownOnlyWhileKeysOrAPadWereUsedLast) {
    EXPECT_EQ(UiNavigation::ShownFocus(), nullptr) << "a new session assumes a pointer";
    Tap(Keyboard::Key::Tab);
    ASSERT_NE(UiNavigation::ShownFocus(), nullptr);
    EXPECT_EQ(UiNavigation::ShownFocus()->Name(), "Left");
    // (10, 10) lies on no button: using the pointer at all is what hides the focus.
    Click({10, 10});
    EXPECT_EQ(UiNavigation::ShownFocus(), nullptr);
    Platform::InputDevice::Used(Platform::InputDevice::Kind::Gamepad);
    ASSERT_NE(UiNavigation::ShownFocus(), nullptr);
}

TEST_F(UiNavigationTest, WithoutAKeyboardKeysDoNothing) {
    Keyboard::SetPresent(false);
    Tap(Keyboard::Key::Enter);
    EXPECT_TRUE(presses.empty());
}

} // namespace
