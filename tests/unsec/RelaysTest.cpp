/*
 * Checks behaviours that sit on animator states and act on entry, on exit or after a time, by
 * stepping a simulated world frame by frame. A test builds a small state machine on an object,
 * attaches behaviours, fills their fields by name and then steps. What reaches the receiver is
 * logged with its frame and time and compared with the frame of entry. The machine is built before
 * the first step, because that step enters the first state. Expected frame counts rest on a step
 * of 0.02 s, so 0.1 s is five steps.
 */
#include "UnSec/DisableGoOnEnd.h"
#include "UnSec/GrabLength.h"
#include "UnSec/MessageAfterStart.h"
#include "UnSec/MessageBeforeEnd.h"
#include "UnSec/MessageOnEnd.h"
#include "UnSec/MessageOnStart.h"
#include "UnSec/MessageReceiver.h"
#include "UnSec/QuorvaneTriggerAnimation.h"
#include "UnSec/SetBool.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {
using Platform::Animator;
using Platform::AnimatorConditionMode;
using Platform::AnimatorParameterType;
using Platform::AnimatorState;
using Platform::GameObject;
using Platform::Time;
using Testing::SetField;

// A popup object with a state machine and a receiver, and a log of what the receiver heard.
class RelaysTest : public ::testing::Test {
protected:
    // One delivery as the callback saw it, with the clock read at that moment. EnterFirstState
    // returns the same type with an empty message, as a stamp to compare deliveries with.
    struct Heard {
        std::string message;
        std::uint64_t frame;
        double time;
    };

    // Members are built in this order and destroyed in reverse: the world exists before Create is
    // called, and the subscriptions go before the vectors their callbacks write to.
    Testing::TestWorld world;
    Testing::LogCapture log;
    GameObject& popup = GameObject::Create("Popup");
    Animator& animator = popup.AddComponent<Animator>();
    UnSec::MessageReceiver& receiver = popup.AddComponent<UnSec::MessageReceiver>();
    std::vector<Heard> heard;
    std::vector<float> lengths;
    Platform::Subscription messages = receiver.MessageReceived.Subscribe([this](const std::string& message) {
        heard.push_back({message, Time::FrameCount(), Time::TimeAsDouble()});
    });
    Platform::Subscription lengthSubscription =
        receiver.LengthReceived.Subscribe([this](float length) { lengths.push_back(length); });

    // Fits behaviours that have a _message field; GrabLength, which has no message set, is added
    // directly. The check is an EXPECT because an ASSERT cannot return from a function with a
    // result, so after a failure the test goes on.
    template <class T>
    T& Relay(AnimatorState& state, const std::string& message) {
        T& relay = state.AddBehaviour<T>();
        EXPECT_TRUE(SetField(relay, "_message", message));
        return relay;
    }
    // The frame and time the machine entered its first state (one frame after it was set up).
    Heard EnterFirstState() {
        // Has to be the test's first step, or the stamp would belong to a later frame than the
        // entry.
        world.Step();
        EXPECT_TRUE(animator.HasCurrentState());
        return {"", Time::FrameCount(), Time::TimeAsDouble()};
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> result;
        for (const Heard& h : heard) {
            result.push_back(h.message);
        }
        return result;
    }
};

using Strings = std::vector<std::string>;

TEST_F(RelaysTest, OnStartAndOnEndSendTheirMessagesOnEntryAndExit) {
    // 0.1 s is five steps: the four steps after entry bring the state to 0.08 s, and the fifth
    // reaches 0.1 s, where exit time 1.0, the full length, lets the transition go.
    AnimatorState& show = animator.AddState("Show", 0.1f);
    Relay<UnSec::MessageOnStart>(show, "Shown");
    Relay<UnSec::MessageOnEnd>(show, "Hidden");
    show.AddTransition("Idle").WithExitTime(1.0f);
    animator.AddState("Idle");

    const Heard entry = EnterFirstState();
    EXPECT_EQ(Messages(), Strings{"Shown"});
    EXPECT_EQ(heard[0].frame, entry.frame);
    world.Step(4);
    EXPECT_EQ(Messages(), Strings{"Shown"});
    world.Step();
    EXPECT_TRUE(animator.IsInState("Idle"));
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(Messages(), (Strings{"Shown", "Hidden"}));
}

TEST_F(RelaysTest, WithoutAReceiverTheRelaysStaySilent) {
    // A separate object with no receiver, while the one on popup stays subscribed, so a message
    // that went to the wrong object would show in heard or lengths.
    GameObject& bare = GameObject::Create("Bare");
    Animator& machine = bare.AddComponent<Animator>();
    AnimatorState& show = machine.AddState("Show", 0.04f);
    Relay<UnSec::MessageOnStart>(show, "Shown");
    Relay<UnSec::MessageOnEnd>(show, "Hidden");
    Relay<UnSec::MessageAfterStart>(show, "Later");
    Relay<UnSec::MessageBeforeEnd>(show, "Soon");
    show.AddBehaviour<UnSec::GrabLength>();
    show.AddTransition("Idle").WithExitTime(1.0f);
    machine.AddState("Idle");
    // One step enters the state, two use up its 0.04 s, and two more leave room for anything sent
    // late.
    world.Step(5);
    EXPECT_TRUE(machine.IsInState("Idle"));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(lengths.empty());
    // Staying silent includes the log: a missing receiver is not reported as an error.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

// The frame count is the delay over the 0.02 s step, but at least one: 0.5 s gives 25, and a delay
// of 0 still gives 1.
struct AfterStartCase {
    float delay;
    int frames; // after entry
};

std::ostream& operator<<(std::ostream& out, const AfterStartCase& c) {
    return out << "delay " << c.delay;
}

class MessageAfterStartTest : public RelaysTest, public ::testing::WithParamInterface<AfterStartCase> {};

TEST_P(MessageAfterStartTest, ArrivesAfterItsDelayEvenWhenTheStateIsLeftFirst) {
    animator.AddParameter("Hide", AnimatorParameterType::Trigger);
    // Ten seconds is far longer than a case runs, so the state is left through the trigger and not
    // because its time is up.
    AnimatorState& show = animator.AddState("Show", 10.0f);
    auto& relay = Relay<UnSec::MessageAfterStart>(show, "Late");
    ASSERT_TRUE(SetField(relay, "_delay", GetParam().delay));
    Relay<UnSec::MessageOnEnd>(show, "Left");
    show.AddTransition("Idle").AddCondition(AnimatorConditionMode::If, "Hide");
    animator.AddState("Idle");

    const Heard entry = EnterFirstState();
    EXPECT_TRUE(heard.empty()); // never in the frame of entry, even with no delay
    animator.SetTrigger("Hide");
    // Stops on the very frame the message is due: one frame late and it would be missing from the
    // list, one frame early and the frame check below would fail. With a delay of 0 both messages
    // fall in this single frame, and the exit message must still come first.
    world.Step(GetParam().frames);
    // The state was left (in the frame after entry) before the message came.
    ASSERT_EQ(Messages(), (Strings{"Left", "Late"}));
    EXPECT_EQ(heard[0].frame, entry.frame + 1);
    EXPECT_EQ(heard[1].frame, entry.frame + static_cast<std::uint64_t>(GetParam().frames));
}

INSTANTIATE_TEST_SUITE_P(Delays, MessageAfterStartTest,
                         ::testing::Values(AfterStartCase{0.0f, 1}, AfterStartCase{0.1f, 5},
                                           AfterStartCase{0.5f, 25}));

// The expected time is (length - advance) / (speed * multiplier), so the advance is counted in
// state time, not in seconds: length 1, speed 2 and advance 0.2 give 0.8 / 2 = 0.4 s, where taking
// 0.2 s off the half second would give 0.3. It is 0 when the advance reaches the length, and also
// when the product is 0 and the end would never come.
struct BeforeEndCase {
    const char* label;
    float length;
    float speed;
    float multiplier;
    float advance;
    double secondsAfterEntry; // 0: in the frame of entry
};

std::ostream& operator<<(std::ostream& out, const BeforeEndCase& c) {
    return out << c.label;
}

class MessageBeforeEndTest : public RelaysTest, public ::testing::WithParamInterface<BeforeEndCase> {};

TEST_P(MessageBeforeEndTest, SendsAtTheStatesEndLessTheAdvance) {
    const BeforeEndCase& c = GetParam();
    // Given as the default before the first step, so the multiplier already holds when the state
    // is entered.
    animator.AddParameter("Pace", AnimatorParameterType::Float).defaultFloat = c.multiplier;
    AnimatorState& show = animator.AddState("Show", c.length, c.speed);
    show.speedParameter = "Pace";
    auto& relay = Relay<UnSec::MessageBeforeEnd>(show, "Ending");
    ASSERT_TRUE(SetField(relay, "_advance", c.advance));

    const Heard entry = EnterFirstState();
    // Three times the longest expected wait, with no transition out of the state, so a second
    // message in the same stay would show too.
    world.RunFor(3.0f);
    ASSERT_EQ(Messages(), Strings{"Ending"});
    // Comparing exactly works here because 0.0 is written in the table as a marker and not
    // computed.
    if (c.secondsAfterEntry == 0.0) {
        EXPECT_EQ(heard[0].frame, entry.frame);
    } else {
        EXPECT_NEAR(heard[0].time - entry.time, c.secondsAfterEntry, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, MessageBeforeEndTest,
    ::testing::Values(BeforeEndCase{"no advance", 1.0f, 1.0f, 1.0f, 0.0f, 1.0},
                      BeforeEndCase{"advance in state time", 1.0f, 1.0f, 1.0f, 0.4f, 0.6},
                      BeforeEndCase{"advance past the length", 1.0f, 1.0f, 1.0f, 2.0f, 0.0},
                      BeforeEndCase{"advance equal to the length", 1.0f, 1.0f, 1.0f, 1.0f, 0.0},
                      BeforeEndCase{"faster state", 1.0f, 2.0f, 1.0f, 0.2f, 0.4},
                      BeforeEndCase{"slowed by its parameter", 1.0f, 1.0f, 0.5f, 0.5f, 1.0},
                      BeforeEndCase{"standing still", 1.0f, 1.0f, 0.0f, 0.5f, 0.0}),
    [](const auto& testCase) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "faster
        // state" becomes "faster_state".
        std::string name = testCase.param.label;
        for (char& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

// The length sent is length / |speed * multiplier|: 0.75 s at speed 2 gives 0.375, and 1 s at
// speed -2 gives 0.5, since the direction does not matter.
struct GrabLengthCase {
    const char* label;
    float length;
    float speed;
    float multiplier;
    float sent;
};

std::ostream& operator<<(std::ostream& out, const GrabLengthCase& c) {
    return out << c.label;
}

class GrabLengthTest : public RelaysTest, public ::testing::WithParamInterface<GrabLengthCase> {};

// The seconds the state really takes, the same length MessageBeforeEnd counts back from.
TEST_P(GrabLengthTest, SendsTheStatesLengthAtItsSpeed) {
    const GrabLengthCase& c = GetParam();
    animator.AddParameter("Pace", AnimatorParameterType::Float).defaultFloat = c.multiplier;
    AnimatorState& show = animator.AddState("Show", c.length, c.speed);
    show.speedParameter = "Pace";
    show.AddBehaviour<UnSec::GrabLength>();
    EnterFirstState();
    // One length, already there in the frame of entry.
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_FLOAT_EQ(lengths[0], c.sent);
    EXPECT_TRUE(heard.empty());
}

INSTANTIATE_TEST_SUITE_P(States, GrabLengthTest,
                         ::testing::Values(GrabLengthCase{"speed_1", 0.75f, 1.0f, 1.0f, 0.75f},
                                           GrabLengthCase{"twice_as_fast", 0.75f, 2.0f, 1.0f, 0.375f},
                                           GrabLengthCase{"slowed_by_its_parameter", 1.0f, 1.0f, 0.5f, 2.0f},
                                           GrabLengthCase{"played_backwards", 1.0f, -2.0f, 1.0f, 0.5f},
                                           // Never ends: the described length stands in.
                                           GrabLengthCase{"standing_still", 1.0f, 1.0f, 0.0f, 1.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(RelaysTest, SetBoolSetsItsParameterOnEntry) {
    // Starts out true, so the false written on entry is a visible change.
    animator.AddParameter("Open", AnimatorParameterType::Bool).defaultBool = true;
    AnimatorState& closing = animator.AddState("Closing");
    auto& setBool = closing.AddBehaviour<UnSec::SetBool>();
    ASSERT_TRUE(SetField(setBool, "_parameter", std::string("Open")));
    ASSERT_TRUE(SetField(setBool, "_value", false));
    closing.AddTransition("Closed").AddCondition(AnimatorConditionMode::IfNot, "Open");
    animator.AddState("Closed");

    EXPECT_TRUE(animator.GetBool("Open"));
    world.Step();
    EXPECT_FALSE(animator.GetBool("Open"));
    world.Step();
    EXPECT_TRUE(animator.IsInState("Closed"));
}

TEST_F(RelaysTest, TriggerAnimationWithoutDelaySetsTheTriggerAtOnce) {
    animator.AddParameter("Next", AnimatorParameterType::Trigger);
    AnimatorState& first = animator.AddState("First");
    auto& trigger = first.AddBehaviour<Quorvane::TriggerAnimation>();
    ASSERT_TRUE(SetField(trigger, "_trigger", std::string("Next")));
    first.AddTransition("Second").AddCondition(AnimatorConditionMode::If, "Next");
    animator.AddState("Second");
    // This one step both enters First and moves on to Second, so the trigger has to be set during
    // the entry itself; a frame later would be too late.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Second"));
    EXPECT_FALSE(animator.GetBool("Next")); // taken by the transition
}

struct DelayedTriggerCase {
    bool reset;
};

std::ostream& operator<<(std::ostream& out, const DelayedTriggerCase& c) {
    return out << (c.reset ? "reset" : "set");
}

class DelayedTriggerTest : public RelaysTest, public ::testing::WithParamInterface<DelayedTriggerCase> {};

TEST_P(DelayedTriggerTest, ActsOnTheTriggerWhenTheDelayHasRunOut) {
    const bool reset = GetParam().reset;
    animator.AddParameter("Go", AnimatorParameterType::Trigger);
    AnimatorState& waiting = animator.AddState("Waiting");
    auto& trigger = waiting.AddBehaviour<Quorvane::TriggerAnimation>();
    ASSERT_TRUE(SetField(trigger, "_delay", 0.5f));
    ASSERT_TRUE(SetField(trigger, "_trigger", std::string("Go")));
    ASSERT_TRUE(SetField(trigger, "_reset", reset));

    EnterFirstState();
    // A reset can only be seen on a trigger that is already set. No transition uses Go, so it
    // keeps its value until the behaviour acts.
    if (reset) {
        animator.SetTrigger("Go");
    }
    // The two readings, at 0.4 s and 0.6 s, lie five steps before and after the 0.5 s delay, so
    // rounding cannot decide the result.
    world.RunFor(0.4f);
    EXPECT_EQ(animator.GetBool("Go"), reset);
    world.RunFor(0.2f);
    EXPECT_EQ(animator.GetBool("Go"), !reset);
}

INSTANTIATE_TEST_SUITE_P(SetOrReset, DelayedTriggerTest,
                         ::testing::Values(DelayedTriggerCase{false}, DelayedTriggerCase{true}));

// Leaving and re-entering the state within the delay starts a second delay beside the first: both
// fire, each its own delay after its entry.
TEST_F(RelaysTest, DelayedTriggerFiresForEveryEntryOfTheState) {
    animator.AddParameter("Go", AnimatorParameterType::Trigger);
    animator.AddParameter("Leave", AnimatorParameterType::Trigger);
    AnimatorState& waiting = animator.AddState("Waiting");
    auto& trigger = waiting.AddBehaviour<Quorvane::TriggerAnimation>();
    ASSERT_TRUE(SetField(trigger, "_delay", 0.5f));
    ASSERT_TRUE(SetField(trigger, "_trigger", std::string("Go")));
    // Serves as a record of the entries: the second message gives the time of the re-entry.
    Relay<UnSec::MessageOnStart>(waiting, "Entered");
    waiting.AddTransition("Away").AddCondition(AnimatorConditionMode::If, "Leave");
    animator.AddState("Away", 0.1f).AddTransition("Waiting").WithExitTime(1.0f);

    const Heard first = EnterFirstState();
    world.RunFor(0.2f);
    animator.SetTrigger("Leave");
    // Counted from the first entry, Leave is set at 0.2 s and taken on the next frame, and Away
    // lasts 0.1 s, so Waiting is entered again at roughly 0.32 s. The firings are then due near
    // 0.5 s and 0.82 s.
    world.RunFor(0.2f);
    ASSERT_EQ(Messages(), (Strings{"Entered", "Entered"}));
    const double second = heard[1].time;
    ASSERT_LT(second - first.time, 0.5) << "re-entered within the delay";

    // Steps until Go is set and returns that time. If nothing fires, the limit of 2 s after the
    // first entry ends the loop, and the time returned fails the check.
    const auto firesAt = [&] {
        while (!animator.GetBool("Go") && Time::TimeAsDouble() < first.time + 2.0) {
            world.Step();
        }
        animator.ResetTrigger("Go"); // consumed here, so the next firing shows
        return Time::TimeAsDouble();
    };
    // The tolerance is one step of 0.02 s plus a little for rounding. Each call uses up one
    // firing, so the order of these two lines matters.
    EXPECT_NEAR(firesAt() - first.time, 0.5, 0.021);
    EXPECT_NEAR(firesAt() - second, 0.5, 0.021);
    world.RunFor(1.0f);
    EXPECT_FALSE(animator.GetBool("Go")) << "two entries, two firings";
}

TEST_F(RelaysTest, DelayedTriggerStandsStillWhileTheTimeScaleIsZero) {
    animator.AddParameter("Go", AnimatorParameterType::Trigger);
    AnimatorState& waiting = animator.AddState("Waiting");
    auto& trigger = waiting.AddBehaviour<Quorvane::TriggerAnimation>();
    ASSERT_TRUE(SetField(trigger, "_delay", 0.1f));
    ASSERT_TRUE(SetField(trigger, "_trigger", std::string("Go")));
    EnterFirstState();
    Time::SetTimeScale(0.0f);
    // Ten times the delay passes in frames, yet none of it counts. The check that follows is an
    // EXPECT, so even a failure reaches the line that restores the scale.
    world.RunFor(1.0f);
    EXPECT_FALSE(animator.GetBool("Go"));
    Time::SetTimeScale(1.0f);
    world.RunFor(0.2f);
    EXPECT_TRUE(animator.GetBool("Go"));
}

TEST_F(RelaysTest, DisableGoOnEndDeactivatesTheObjectWhenTheStateIsLeft) {
    AnimatorState& hide = animator.AddState("Hide", 0.1f);
    // Its message must still arrive although the same exit deactivates the object that carries the
    // receiver.
    Relay<UnSec::MessageOnEnd>(hide, "Hidden");
    hide.AddBehaviour<Quorvane::DisableGoOnEnd>();
    hide.AddTransition("Gone").WithExitTime(1.0f);
    animator.AddState("Gone");
    // One step to enter and four within the state, 0.08 s of its 0.1 s; the next step leaves it.
    world.Step(5);
    EXPECT_TRUE(popup.ActiveSelf());
    world.Step();
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_EQ(Messages(), Strings{"Hidden"});
}

} // namespace
