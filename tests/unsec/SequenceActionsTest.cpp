/*
 * Checks the actions a sequence runs one after another: waiting for time or a message, switching
 * and copying objects, and driving an animator. A test adds actions to the host, fills their
 * fields by name, puts them in _actionList and calls Run, and a counter rises when the sequence
 * calls back. Whether it rises before Run returns or after some number of 0.02 s steps shows how
 * long an action held the sequence up. The last tests check the short text by which an action
 * describes itself in a list.
 */
#include "UnSec/AnimationFloatParam.h"
#include "UnSec/CreateFromTemplate.h"
#include "UnSec/Delay.h"
#include "UnSec/EnableSceneObject.h"
#include "UnSec/MessageReceiver.h"
#include "UnSec/TriggerAnimation.h"
#include "UnSec/UniversalSequence.h"
#include "UnSec/WaitForMessage.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {
using Platform::Animator;
using Platform::AnimatorParameterType;
using Platform::GameObject;
using Platform::Object;
using Platform::Time;
using Platform::Vector2;
using Platform::Vector3;
using Testing::SetField;
using UnSec::MessageReceiver;
using UnSec::UniversalSequence;

// Base of the fixtures here. The host carries the sequence and its actions, and done counts
// callbacks, which also come for a run that a new Run cuts short.
class SequenceActionsTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    Testing::LogCapture log;
    GameObject& host = GameObject::Create("Sequence");
    UniversalSequence& sequence = host.AddComponent<UniversalSequence>();
    int done = 0;

    // The scale is set through a static call and not on a member, so it is put back here. A
    // destructor also runs when an ASSERT leaves the test early, and it runs before the members,
    // world among them, are destroyed.
    ~SequenceActionsTest() override { Time::SetTimeScale(1.0f); }

    // Replaces the whole list with this one action and starts it. The list stays in place, so a
    // test can start the same action again with sequence.Run. A failed ASSERT leaves this helper,
    // not the test, which then finds done still at 0.
    void RunOnly(UnSec::SequenceAction& action) {
        ASSERT_TRUE(SetField(sequence, "_actionList", Testing::FieldSetter::Objects{&action}));
        sequence.Run([this] { ++done; });
    }
    template <class T>
    T& Add() {
        return host.AddComponent<T>();
    }
};

// --- Delay ----------------------------------------------------------------------------------

struct DelayCase {
    float seconds;
    int frames; // frames of 0.02 s until the step ends; 0: before Run returns
};

std::ostream& operator<<(std::ostream& out, const DelayCase& c) {
    return out << c.seconds << " s";
}

class DelayTest : public SequenceActionsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, EndsAfterItsSecondsOfGameTime) {
    auto& delay = Add<UnSec::Delay>();
    ASSERT_TRUE(SetField(delay, "_seconds", GetParam().seconds));
    RunOnly(delay);
    // Checked without any step, so the callback must have come from inside Run.
    if (GetParam().frames == 0) {
        EXPECT_EQ(done, 1);
        return;
    }
    // Stops one frame short to show that the delay does not end early. For 0.02 s this is zero
    // steps, and the single step below ends it.
    world.Step(GetParam().frames - 1);
    EXPECT_EQ(done, 0);
    world.Step();
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Seconds, DelayTest,
                         ::testing::Values(DelayCase{0.0f, 0}, DelayCase{-1.0f, 0}, DelayCase{0.02f, 1},
                                           DelayCase{0.5f, 25}));

TEST_F(SequenceActionsTest, DelayStandsStillWhileTheTimeScaleIsZero) {
    auto& delay = Add<UnSec::Delay>();
    ASSERT_TRUE(SetField(delay, "_seconds", 0.1f));
    RunOnly(delay);
    Time::SetTimeScale(0.0f);
    world.RunFor(2.0f);
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(1.0f);
    // After the pause the full 0.1 s is still to run: four steps reach 0.08 s and the fifth ends
    // the delay, so the 2 s at scale zero counted for nothing.
    world.Step(4);
    EXPECT_EQ(done, 0);
    world.Step();
    EXPECT_EQ(done, 1);
}

// --- WaitForMessage -------------------------------------------------------------------------

class WaitForMessageTest : public SequenceActionsTest {
protected:
    GameObject& popup = GameObject::Create("Popup");
    MessageReceiver& receiver = popup.AddComponent<MessageReceiver>();
    UnSec::WaitForMessage& wait = Add<UnSec::WaitForMessage>();

    // The fields are set here and not in a constructor because ASSERT needs a function returning
    // void; if it fails here, the test body is not run.
    void SetUp() override {
        ASSERT_TRUE(SetField(wait, "_target", &receiver));
        ASSERT_TRUE(SetField(wait, "_message", std::string("Shown")));
    }
};

TEST_F(WaitForMessageTest, IgnoresOtherMessagesAndStopsListeningAtTheFirstMatch) {
    RunOnly(wait);
    // The action is already listening when Run returns, so a message sent before the next frame is
    // not missed.
    EXPECT_EQ(receiver.MessageReceived.SubscriberCount(), 1u);
    receiver.Receive(std::string("Hidden"));
    // Matching is exact: a different case or a trailing space makes another message.
    receiver.Receive(std::string("shown"));
    receiver.Receive(std::string("Shown "));
    world.Step(3);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(wait.MessageReceived());

    receiver.Receive(std::string("Shown"));
    EXPECT_TRUE(wait.MessageReceived());
    // The subscription ends inside Receive, at the match itself, but the sequence moves on only
    // with the next step.
    EXPECT_EQ(receiver.MessageReceived.SubscriberCount(), 0u);
    world.Step();
    EXPECT_EQ(done, 1);
}

TEST_F(WaitForMessageTest, EachRunWaitsForANewMessage) {
    RunOnly(wait);
    receiver.Receive(std::string("Shown"));
    world.Step();
    ASSERT_EQ(done, 1);

    sequence.Run([this] { ++done; });
    // The new run has cleared the match left by the one before; otherwise the old message would
    // end this wait at once.
    EXPECT_FALSE(wait.MessageReceived());
    world.Step(3);
    EXPECT_EQ(done, 1);
    receiver.Receive(std::string("Shown"));
    world.Step();
    EXPECT_EQ(done, 2);
}

TEST_F(WaitForMessageTest, ARunCutShortStopsListening) {
    RunOnly(wait);
    // Starting again while the first run waits ends that run and calls its callback, and then the
    // list starts anew.
    sequence.Run([this] { ++done; });
    EXPECT_EQ(done, 1); // the first run's callback
    // One subscriber and not two: the run that was cut short gave up its subscription, and this
    // one belongs to the second run.
    EXPECT_EQ(receiver.MessageReceived.SubscriberCount(), 1u);
}

TEST_F(WaitForMessageTest, WithoutAReceiverEndsAtOnce) {
    ASSERT_TRUE(SetField(wait, "_target", static_cast<Object*>(nullptr)));
    RunOnly(wait);
    EXPECT_EQ(done, 1);
}

TEST_F(WaitForMessageTest, AnActionDestroyedWhileWaitingLetsTheSequenceGoOn) {
    RunOnly(wait);
    // Neither the wait nor the message can finish the action now, so the sequence itself has to
    // notice that it is gone. The reference is not used after this.
    Platform::DestroyImmediate(wait);
    receiver.Receive(std::string("Shown"));
    world.Step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(receiver.MessageReceived.SubscriberCount(), 0u);
}

TEST_F(WaitForMessageTest, AReceiverThatNeverHearsItKeepsTheSequenceWaiting) {
    RunOnly(wait);
    // Unlike a target that was never set, which ends the wait at once, a receiver that disappears
    // during the wait leaves the action waiting.
    Platform::DestroyImmediate(popup);
    world.RunFor(5.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(sequence.CurrentAction(), &wait);
}

// --- scene objects and templates --------------------------------------------------------------

TEST_F(SequenceActionsTest, EnableSceneObjectSwitchesItsTargetAndEndsAtOnce) {
    GameObject& panel = GameObject::Create("Panel");
    panel.SetActive(false);
    auto& on = Add<UnSec::EnableSceneObject>();
    ASSERT_TRUE(SetField(on, "_target", &panel));
    ASSERT_TRUE(SetField(on, "_enable", true));
    auto& off = Add<UnSec::EnableSceneObject>(); // no target: nothing to do
    ASSERT_TRUE(SetField(off, "_enable", false));
    // Both actions end without a frame passing, so one Run goes through the whole list before it
    // returns.
    ASSERT_TRUE(SetField(sequence, "_actionList", Testing::FieldSetter::Objects{&on, &off}));
    sequence.Run([this] { ++done; });
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(done, 1);

    ASSERT_TRUE(SetField(off, "_target", &panel));
    // The same list now switches the panel on and then off, so the later action decides the
    // result.
    sequence.Run([this] { ++done; });
    EXPECT_FALSE(panel.ActiveSelf());
}

class CreateFromTemplateTest : public SequenceActionsTest {
protected:
    // The registry comes before the scope, which takes it when built and is destroyed first.
    Platform::ComponentRegistry registry;
    Platform::ComponentRegistry::Scope scope{registry};
    GameObject& parent = GameObject::Create("Canvas");
    GameObject& coin = GameObject::Create("Coin");
    GameObject& marker = GameObject::Create("Marker");
    UnSec::CreateFromTemplate& create = Add<UnSec::CreateFromTemplate>();

    void SetUp() override {
        registry.Register<Platform::RectTransform>("RectTransform");
        // The positions are chosen so that each rule gives a different answer. With the parent at
        // x = 10, a copy that keeps its local x of 1 stands at world x 11, while one placed at the
        // marker stands at world x -4, which is local x -14.
        coin.GetTransform().SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
        marker.GetTransform().SetPosition(Vector3(-4.0f, 5.0f, 6.0f));
        parent.GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
        ASSERT_TRUE(SetField(create, "_target", &parent.GetTransform()));
        ASSERT_TRUE(SetField(create, "_template", &coin.GetTransform()));
    }
    // Null unless the parent has exactly one child, so the tests' null check catches a second copy
    // as well as a missing one.
    GameObject* Copy() const {
        return parent.GetTransform().ChildCount() == 1 ? &parent.GetTransform().GetChild(0).GetGameObject()
                                                       : nullptr;
    }
};

TEST_F(CreateFromTemplateTest, CopiesTheTemplateUnderItsTargetKeepingTheLocalPose) {
    RunOnly(create);
    EXPECT_EQ(done, 1);
    GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    // The template itself must not have been moved under the target.
    EXPECT_NE(copy, &coin);
    EXPECT_EQ(copy->Name(), "Coin");
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(CreateFromTemplateTest, PlacesTheCopyAtThePositionSourcesWorldPosition) {
    ASSERT_TRUE(SetField(create, "_positionSource", &marker.GetTransform()));
    RunOnly(create);
    GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    const Vector3 position = copy->GetTransform().Position();
    // Compared with a tolerance, since the world position is worked out through the parent.
    EXPECT_NEAR(position.x, -4.0f, 1e-5f);
    EXPECT_NEAR(position.y, 5.0f, 1e-5f);
    EXPECT_NEAR(position.z, 6.0f, 1e-5f);
}

TEST_F(CreateFromTemplateTest, UiRectanglesTakeTheSourcesAnchoredPosition) {
    auto& coinRect = coin.AddComponent<Platform::RectTransform>();
    // Differs from the marker's anchored position, so a copy that merely kept the template's own
    // value would fail.
    coinRect.SetAnchoredPosition(Vector2(7.0f, 8.0f));
    auto& markerRect = marker.AddComponent<Platform::RectTransform>();
    markerRect.SetAnchoredPosition(Vector2(30.0f, -40.0f));
    ASSERT_TRUE(SetField(create, "_positionSource", &marker.GetTransform()));
    RunOnly(create);
    GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    auto* copyRect = copy->GetComponent<Platform::RectTransform>();
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->AnchoredPosition(), Vector2(30.0f, -40.0f));
    // Not moved in the world: the rectangle places it.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(CreateFromTemplateTest, OnlyOneSideARectangleUsesTheWorldPosition) {
    // The template has no rectangle here, so the marker's anchored position goes unused. Checking
    // x alone is enough: anchored would give 30 and an unmoved copy 11.
    marker.AddComponent<Platform::RectTransform>().SetAnchoredPosition(Vector2(30.0f, -40.0f));
    ASSERT_TRUE(SetField(create, "_positionSource", &marker.GetTransform()));
    RunOnly(create);
    GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->GetTransform().Position().x, -4.0f, 1e-5f);
}

TEST_F(CreateFromTemplateTest, WithoutATemplateCreatesNothing) {
    ASSERT_TRUE(SetField(create, "_template", static_cast<Object*>(nullptr)));
    // Counted after the set-up, so the comparison shows that the run itself added no object
    // anywhere, not just none under the parent.
    const std::size_t objects = world.GetEngine().ObjectCount();
    RunOnly(create);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world.GetEngine().ObjectCount(), objects);
}

// --- animation actions ----------------------------------------------------------------------

class AnimationActionsTest : public SequenceActionsTest {
protected:
    GameObject& popup = GameObject::Create("Popup");
    Animator& animator = popup.AddComponent<Animator>();

    void SetUp() override {
        animator.AddParameter("Show", AnimatorParameterType::Trigger);
        animator.AddParameter("Speed", AnimatorParameterType::Float);
        // The one state has no transitions, so nothing takes the Show trigger and it stays set
        // until a test resets it.
        animator.AddState("Idle");
    }
};

TEST_F(AnimationActionsTest, TriggerAnimationSetsTheTriggerThenWaitsItsCallbackDelay) {
    auto& trigger = Add<UnSec::TriggerAnimation>();
    ASSERT_TRUE(SetField(trigger, "_target", &popup));
    ASSERT_TRUE(SetField(trigger, "_trigger", std::string("Show")));
    ASSERT_TRUE(SetField(trigger, "_callbackDelay", 0.1f));
    RunOnly(trigger);
    // The trigger is set before Run returns; the callback delay holds up the sequence, not the
    // trigger.
    EXPECT_TRUE(animator.GetBool("Show"));
    world.Step(4);
    EXPECT_EQ(done, 0);
    world.Step();
    EXPECT_EQ(done, 1);

    ASSERT_TRUE(SetField(trigger, "_callbackDelay", 0.0f));
    // Cleared first, so that the check below proves the second run set it again.
    animator.ResetTrigger("Show");
    sequence.Run([this] { ++done; });
    EXPECT_TRUE(animator.GetBool("Show"));
    EXPECT_EQ(done, 2);
}

TEST_F(AnimationActionsTest, TriggerAnimationWithoutATargetOnlyWaits) {
    auto& trigger = Add<UnSec::TriggerAnimation>();
    ASSERT_TRUE(SetField(trigger, "_trigger", std::string("Show")));
    ASSERT_TRUE(SetField(trigger, "_callbackDelay", 0.04f));
    RunOnly(trigger);
    // The delay holds without a target too: 0.04 s is two steps.
    world.Step(2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(animator.GetBool("Show"));
}

TEST_F(AnimationActionsTest, AnimationFloatParamSetsTheFloatAndEndsAtOnce) {
    auto& param = Add<Quorvane::AnimationFloatParam>();
    ASSERT_TRUE(SetField(param, "_target", &popup));
    ASSERT_TRUE(SetField(param, "_parameter", std::string("Speed")));
    ASSERT_TRUE(SetField(param, "_value", 2.5f));
    RunOnly(param);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
}

TEST_F(AnimationActionsTest, AnimationFloatParamWithoutATargetIsAnErrorThatDoesNotHoldTheSequence) {
    auto& param = Add<Quorvane::AnimationFloatParam>();
    ASSERT_TRUE(SetField(param, "_parameter", std::string("Speed")));
    RunOnly(param);
    EXPECT_EQ(done, 1);
    // One error, naming the action, the object it sits on and the empty field, and the sequence
    // still finishes.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("AnimationFloatParam on 'Sequence'"));
    EXPECT_TRUE(log.Contains("_target"));
}

// --- list descriptions ----------------------------------------------------------------------

// The base action's description, for an action that does not give its own.
struct Plain final : UnSec::SequenceAction {
    // The co_return makes this a coroutine that ends as soon as it runs.
    Platform::Routine Run() override { co_return; }
};

TEST_F(SequenceActionsTest, ListDescriptions) {
    GameObject& panel = GameObject::Create("Panel");
    MessageReceiver& receiver = panel.AddComponent<MessageReceiver>();
    Animator& truck = GameObject::Create("Truck").AddComponent<Animator>();
    GameObject& coin = GameObject::Create("Coin");
    GameObject& gone = GameObject::Create("Gone");

    // A row holds a function and not a finished action, so each action is created in the loop
    // below.
    struct Row {
        const char* label;
        std::function<UnSec::SequenceAction&()> make;
        std::string expected;
    };
    // Fills the named fields and hands the same action back. The return type is spelled out
    // because a lambda would otherwise return a copy instead of a reference.
    auto with = [](UnSec::SequenceAction& action,
                   std::vector<std::pair<std::string, Testing::FieldSetter::Input>> fields)
        -> UnSec::SequenceAction& {
        for (auto& [name, value] : fields) {
            EXPECT_TRUE(SetField(action, name.c_str(), value));
        }
        return action;
    };
    // Parts are joined with " | ", and a missing or destroyed target reads "null", while a missing
    // template leaves its part empty. Numbers drop trailing zeros: 2.0 reads "2" and -3.0 reads
    // "-3".
    const std::vector<Row> rows{
        {"plain action", [&]() -> UnSec::SequenceAction& { return Add<Plain>(); }, ""},
        {"delay default", [&]() -> UnSec::SequenceAction& { return Add<UnSec::Delay>(); }, "0"},
        {"delay fraction", [&]() -> auto& {return with(Add<UnSec::Delay>(), {{"_seconds", 0.25f}});
}
, "0.25"
} // namespace
, {"delay whole", [&]() -> auto& {return with(Add<UnSec::Delay>(), {{"_seconds", 2.0f}});
}
, "2"
}
, {"enable on",
   [&]() -> auto& {return with(Add<UnSec::EnableSceneObject>(), {{"_target", &panel}, {"_enable", true}});
}
, "on | Panel"
}
,
    {"enable off, no target", [&]() -> UnSec::SequenceAction& { return Add<UnSec::EnableSceneObject>(); },
     "off | null"},
    {"enable, target destroyed",
     [&]() -> auto& {return with(Add<UnSec::EnableSceneObject>(), {{"_target", &gone}, {"_enable", true}});
}
, "on | null"
}
, {"create",
   [&]() -> auto& {return with(Add<UnSec::CreateFromTemplate>(),
                               {{"_target", &panel.GetTransform()}, {"_template", &coin.GetTransform()}});
}
, "Coin | Panel"
}
,
    {"create, nothing set", [&]() -> UnSec::SequenceAction& { return Add<UnSec::CreateFromTemplate>(); },
     " | null"},
    {"trigger",
     [&]() -> auto& {return with(Add<UnSec::TriggerAnimation>(),
                                 {{"_target", &truck}, {"_trigger", std::string("Show")}});
}
, "Show | Truck"
}
, {"trigger, no target",
   [&]() -> auto& {return with(Add<UnSec::TriggerAnimation>(), {{"_trigger", std::string("Hide")}});
}
, "Hide | null"
}
, {"wait",
   [&]() -> auto& {return with(Add<UnSec::WaitForMessage>(),
                               {{"_target", &receiver}, {"_message", std::string("Shown")}});
}
, "Shown | Panel"
}
, {"float param",
   [&]() -> auto& {return with(Add<Quorvane::AnimationFloatParam>(),
                               {{"_target", &truck}, {"_parameter", std::string("Speed")}, {"_value", 1.5f}});
}
, "Speed | 1.5 | Truck"
}
, {"float param, no target",
   [&]() -> auto& {return with(Add<Quorvane::AnimationFloatParam>(),
                               {{"_parameter", std::string("Blend")}, {"_value", -3.0f}});
}
, "Blend | -3 | null"
}
,
}
;
std::vector<UnSec::SequenceAction*> actions;
for (const Row& row : rows) {
    actions.push_back(&row.make());
}
// Comes after the actions are made and before they are described: one row needs a target that was
// alive when it was set and is gone when its text is built.
Platform::DestroyImmediate(gone);
for (std::size_t i = 0; i < rows.size(); ++i) {
    // Puts the row's label into a failure message, which would otherwise not tell the rows apart.
    SCOPED_TRACE(rows[i].label);
    EXPECT_EQ(actions[i]->ListDescription(), rows[i].expected);
}
}

TEST(SequenceActionTest, NameOfReadsNullWithoutAnObject) {
    // This test has no fixture, so it needs a world of its own before it creates an object.
    Testing::TestWorld world;
    GameObject& panel = GameObject::Create("Panel");
    EXPECT_EQ(UnSec::SequenceAction::NameOf(&panel), "Panel");
    // A component is named after the object it sits on.
    EXPECT_EQ(UnSec::SequenceAction::NameOf(&panel.GetTransform()), "Panel");
    EXPECT_EQ(UnSec::SequenceAction::NameOf(nullptr), "null");
}

} // namespace
