/*
 * Checks when popups and the joystick hint appear and go away. Popups are objects under one root
 * that the service shows on request and that take themselves down when their receiver gets the
 * "End" message; a counter on each records activations, which tells a fresh showing from a request
 * that found the popup already up. The hint decides by the saved level index each time it is
 * enabled, and fires its "Hide" trigger when a joystick is touched. Everything is wired while
 * inactive and woken afterwards.
 */
#include "UnSec/MessageReceiver.h"
#include "core/StatService.h"
#include "core/UserDataService.h"
#include "game/core/DataFolder.h"
#include "game/ui/UiTesting.h"
#include "platform/core/GameObject.h"
#include "platform/di/Container.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"
#include "truck/Joystick.h"
#include "truck/Joystick2.h"
#include "truck/SpeedPopupTrigger.h"
#include "truck/TruckController.h"
#include "truck/TruckView.h"
#include "ui/PopupService.h"
#include "ui/PopupView.h"
#include "ui/TutorialView.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using Platform::GameObject;
using Testing::SetField;

// Counts how often an object became active: a popup's animation restarts with each activation.
class EnableCounter final : public Platform::Behaviour {
public:
    // Grows by one per activation, so a request that leaves a visible popup alone does not change
    // it.
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

// The popup service with a high-speed and a nice-kill popup; the low-speed one is left out. Each
// popup has its receiver and leaves on "End".
class PopupsTest : public ::testing::Test {
protected:
    // Pointers to one popup object and the components on it; the struct owns none of them.
    struct Popup {
        GameObject* object = nullptr;
        Quorvane::PopupView* view = nullptr;
        UnSec::MessageReceiver* receiver = nullptr;
        EnableCounter* counter = nullptr;
    };

    // Members are built in the order written here: the world first, then the root, then the two
    // popups, whose MakePopup call already uses the root. Moving root below them would break that
    // call.
    Testing::TestWorld world;
    GameObject& root = GameObject::Create("Popups");
    Popup highSpeed = MakePopup("HighSpeed");
    Popup niceKill = MakePopup("NiceKill");
    Quorvane::Services::PopupService* service = nullptr;
    Quorvane::Services::StatService stats;
    Quorvane::Services::TruckService::Settings truckSettings;

    // Checks with EXPECT, as ASSERT cannot be used in a function that returns a value. Called
    // after SetUp, it also switches the whole popup tree off, and the caller has to switch the
    // root on again.
    Popup MakePopup(const char* name) {
        root.SetActive(false); // wired before anything wakes, as a scene file is
        Popup popup;
        popup.object = &GameObject::Create(name);
        popup.object->GetTransform().SetParent(&root.GetTransform(), false);
        popup.receiver = &popup.object->AddComponent<UnSec::MessageReceiver>();
        popup.counter = &popup.object->AddComponent<EnableCounter>();
        popup.view = &popup.object->AddComponent<Quorvane::PopupView>();
        EXPECT_TRUE(SetField(*popup.view, "_messageReceiver", popup.receiver));
        EXPECT_TRUE(UiTesting::ReadFields(*popup.view, R"({"_deactivateOnMessage": "End"})"));
        return popup;
    }

    void SetUp() override {
        // Added once the popups exist and while the root is inactive, so its fields are set before
        // it wakes.
        service = &root.AddComponent<Quorvane::Services::PopupService>();
        ASSERT_TRUE(SetField(*service, "_highSpeed", highSpeed.object));
        ASSERT_TRUE(SetField(*service, "_niceKill", niceKill.object));
        // Waking the service hides its popups before they count an activation, so the tests start
        // from a count of 0.
        root.SetActive(true);
        world.Step();
    }
};

TEST_F(PopupsTest, TheTrucksHighSpeedPopupOperationShowsTheServicesPopup) {
    Platform::Container container;
    container.BindInstance(*service);
    container.BindInstance(stats);
    container.BindInstance(truckSettings);
    GameObject& truck = GameObject::Create("Truck");
    auto& controller = truck.AddComponent<Quorvane::TruckController>();
    container.InjectGameObject(truck);
    ASSERT_FALSE(highSpeed.object->ActiveSelf());
    // Called directly and checked without a step: the popup must be up as soon as the call
    // returns.
    controller.ShowHighSpeedPopup();
    EXPECT_TRUE(highSpeed.object->ActiveSelf());
    EXPECT_FALSE(niceKill.object->ActiveSelf());
}

// The truck's popup trigger: a boost shows the high-speed popup, the cruise control changing down
// the low-speed one, each at most once per repeat delay (3 s).
TEST_F(PopupsTest, ABoostShowsTheHighSpeedPopupAndChangingDownTheLowSpeedOne) {
    Popup lowSpeed = MakePopup("LowSpeed");
    ASSERT_TRUE(SetField(*service, "_lowSpeed", lowSpeed.object));
    lowSpeed.view->Deactivate(); // as the service's wake-up does to the others
    // MakePopup switched the root off; without this no popup under it could become active or be
    // counted.
    root.SetActive(true);
    Platform::Container container;
    container.BindInstance(*service);
    GameObject& truckObject = GameObject::Create("Truck");
    truckObject.SetActive(false);
    auto& truck = truckObject.AddComponent<Quorvane::TruckView>();
    // The trigger gets the popup service while its object is still inactive, before it can look
    // for a boost.
    container.Inject(truckObject.AddComponent<Quorvane::SpeedPopupTrigger>());
    truckObject.SetActive(true);
    using GearsMode = Quorvane::TruckView::GearsModeType;
    truck.SetGears(GearsMode::Gears2);
    world.RunFor(5.0f);
    EXPECT_EQ(highSpeed.counter->enables + lowSpeed.counter->enables, 0) << "cruising shows nothing";

    truck.Boost(20.0f, 1.0f);
    world.Step();
    EXPECT_EQ(highSpeed.counter->enables, 1);
    // Takes the popup down first. Left up, a second showing would not activate it again, and the
    // count could not tell whether one was asked for.
    highSpeed.receiver->Receive(std::string("End"));
    world.RunFor(1.5f); // the boost is over
    truck.Boost(20.0f, 1.0f);
    world.Step();
    EXPECT_EQ(highSpeed.counter->enables, 1) << "within the repeat delay";
    // About 3.5 s have now passed since the popup was shown, but only 2 s since the boost that was
    // ignored. The next one counts, so an ignored boost does not start the delay again.
    world.RunFor(2.0f);
    truck.Boost(20.0f, 1.0f);
    world.Step();
    EXPECT_EQ(highSpeed.counter->enables, 2);

    truck.SetGears(GearsMode::Gears1); // a car ahead
    world.Step();
    EXPECT_EQ(lowSpeed.counter->enables, 1);
    world.RunFor(1.0f);
    EXPECT_EQ(lowSpeed.counter->enables, 1) << "once per change";
    lowSpeed.receiver->Receive(std::string("End"));
    // Changing up shows nothing, but it is needed so that the later Gears1 is a change down again.
    truck.SetGears(GearsMode::Gears2);
    // With the 1 s before it, this makes about 4 s since the low-speed popup, past the delay of 3
    // s.
    world.RunFor(3.0f);
    truck.SetGears(GearsMode::Gears1);
    world.Step();
    EXPECT_EQ(lowSpeed.counter->enables, 2);
    truck.SetGears(GearsMode::Brake);
    world.Step();
    EXPECT_EQ(highSpeed.counter->enables, 2) << "braking is no boost";
}

TEST_F(PopupsTest, PopupsStartHiddenAndShowOnRequest) {
    EXPECT_FALSE(highSpeed.object->ActiveSelf());
    EXPECT_FALSE(niceKill.object->ActiveSelf());

    service->ShowNiceKill();
    EXPECT_TRUE(niceKill.object->ActiveSelf());
    EXPECT_FALSE(highSpeed.object->ActiveSelf());
    service->ShowHighSpeed();
    EXPECT_TRUE(highSpeed.object->ActiveSelf());
    service->ShowLowSpeed(); // not set: skipped silently
}

TEST_F(PopupsTest, ActivatingAVisiblePopupDoesNotRestartIt) {
    service->ShowHighSpeed();
    world.Step();
    ASSERT_EQ(highSpeed.counter->enables, 1);
    // Asks twice, once through the service and once on the view itself, as either way could
    // restart the animation.
    service->ShowHighSpeed();
    highSpeed.view->Activate();
    world.Step();
    EXPECT_EQ(highSpeed.counter->enables, 1);
    EXPECT_TRUE(highSpeed.object->ActiveSelf());
}

TEST_F(PopupsTest, TheEndMessageTakesThePopupDownAndTheNextShowPlaysItAgain) {
    service->ShowNiceKill();
    world.Step();
    niceKill.receiver->Receive(std::string("Halfway"));
    EXPECT_TRUE(niceKill.object->ActiveSelf()) << "other messages leave it up";
    // Matches the text in `_deactivateOnMessage` and acts at once, with no step between the
    // message and the check.
    niceKill.receiver->Receive(std::string("End"));
    EXPECT_FALSE(niceKill.object->ActiveSelf());

    service->ShowNiceKill();
    EXPECT_TRUE(niceKill.object->ActiveSelf());
    // One activation for each of the two showings; the "Halfway" message in between caused none.
    EXPECT_EQ(niceKill.counter->enables, 2);
    niceKill.receiver->Receive(std::string("End"));
    EXPECT_FALSE(niceKill.object->ActiveSelf());
}

// The hint over both joysticks, with the saved level index given per case.
class TutorialViewTest : public ::testing::Test {
protected:
    Testing::DataFolder folder;
    Testing::TestWorld world;
    Quorvane::Services::UserDataService userData;
    Platform::Container container;
    GameObject& hint = GameObject::Create("Hint");
    // Built from `hint`, so it has to stay below it in the class.
    Platform::Animator& animator = UiTesting::AddAnimator(hint, {"Hide"});
    GameObject& sticks = GameObject::Create("Sticks");
    Quorvane::Joystick* joystick = nullptr;
    Quorvane::Joystick2* joystick2 = nullptr;

    // The saved level is set and the service bound before the hint is enabled, because the view
    // reads the level at that moment.
    void Build(int savedLevel) {
        userData.SetCurrentLevel(savedLevel);
        container.BindInstance(userData);
        // Joysticks are only wired here, not woken: the test raises their Touched itself.
        sticks.SetActive(false);
        joystick = &sticks.AddComponent<Quorvane::Joystick>();
        joystick2 = &sticks.AddComponent<Quorvane::Joystick2>();
        hint.SetActive(false);
        auto& view = hint.AddComponent<Quorvane::TutorialView>();
        ASSERT_TRUE(SetField(view, "_animator", &animator));
        ASSERT_TRUE(SetField(view, "_joystick", joystick));
        ASSERT_TRUE(SetField(view, "_joystick2", joystick2));
        container.InjectGameObject(hint);
        // Enables the view, which may switch its own object straight off again when the level is
        // too high.
        hint.SetActive(true);
        world.Step();
    }
};

struct LevelCase {
    int savedLevel;
    bool shown;
};

class TutorialLevelTest : public TutorialViewTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TutorialLevelTest, TheHintShowsForTheFirstSixLevelsOnly) {
    Build(GetParam().savedLevel);
    EXPECT_EQ(hint.ActiveSelf(), GetParam().shown);
}

// Indexes 0 to 5 are the first six levels, so 5 and 6 stand on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Levels, TutorialLevelTest,
                         ::testing::Values(LevelCase{0, true}, LevelCase{5, true}, LevelCase{6, false},
                                           LevelCase{12, false}));

TEST_F(TutorialViewTest, TheLevelIsCheckedEachTimeTheHintIsEnabled) {
    Build(5);
    ASSERT_TRUE(hint.ActiveSelf());
    hint.SetActive(false);
    userData.SetCurrentLevel(6);
    // The view looks at the level again and hides itself within this call; no frame is stepped
    // before the check.
    hint.SetActive(true);
    EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(TutorialViewTest, ATouchOfEitherJoystickHidesTheHint) {
    Build(0);
    // Shows that merely appearing does not fire "Hide", so the triggers below come from the
    // touches.
    ASSERT_FALSE(UiTesting::TakeTrigger(animator, "Hide"));
    joystick->Touched.Raise();
    EXPECT_TRUE(UiTesting::TakeTrigger(animator, "Hide"));
    // The first trigger has been taken by now, so finding another proves that the second joystick
    // is listened to as well.
    joystick2->Touched.Raise();
    EXPECT_TRUE(UiTesting::TakeTrigger(animator, "Hide"));
}

} // namespace
