/*
 * Builds small state machines in code, steps a test world frame by frame and checks when an
 * Animator enters, leaves or stays in a state. The fixture supplies the world and one Animator on
 * an object named "Popup"; each test adds its parameters and states before the first step, since
 * that step enters the default state. Behaviours attached to states append to the shared Calls()
 * list, from which the order and timing of enters and exits are read. Two parameterised suites
 * cover the condition modes and the reports for faulty machines.
 */
#include "TestStateBehaviours.h"
#include "TreeReader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Platform;
using AnimTesting::Calls;
using AnimTesting::RecordState;

namespace {

// Shared by the plain tests and, through inheritance, by both parameterised suites.
class AnimatorTest : public ::testing::Test {
protected:
    // Runs after the members below are built. The list of calls outlives a test, so it is emptied
    // before each one.
    void SetUp() override {
        AnimTesting::RegisterTestBehaviours();
        Calls().clear();
    }

    // Idle <-> Shown on the trigger "Show".
    void TwoStatesOnTrigger() {
        animator.AddParameter("Show", AnimatorParameterType::Trigger);
        animator.AddState("Idle").AddTransition("Shown").AddCondition(AnimatorConditionMode::If, "Show");
        animator.AddState("Shown").AddTransition("Idle").AddCondition(AnimatorConditionMode::If, "Show");
    }

    // The order of these three members matters: they are initialised from top to bottom, so the
    // world exists before the object is created, and the object before its Animator is added.
    Testing::TestWorld world;
    GameObject& object = GameObject::Create("Popup");
    Animator& animator = object.AddComponent<Animator>();
};

TEST_F(AnimatorTest, EntersTheDefaultStateOnItsFirstUpdate) {
    animator.AddState("Idle");
    animator.AddState("Hidden");
    animator.SetDefaultState("Hidden");
    EXPECT_FALSE(animator.HasCurrentState());
    EXPECT_EQ(animator.CurrentStateName(), "");
    world.Step();
    EXPECT_TRUE(animator.IsInState("Hidden"));
    EXPECT_FALSE(animator.IsInState("Idle"));
    // The frame that enters a state does not advance its time, so the frame counts in the tests
    // below start after the entry frame.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
}

// Both transitions of the fixture's machine use the same trigger, so a trigger that stayed set
// would send it back to Idle on the next frame.
TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnceAndIsConsumed) {
    TwoStatesOnTrigger();
    world.Step();
    ASSERT_TRUE(animator.IsInState("Idle"));

    animator.SetTrigger("Show");
    EXPECT_TRUE(animator.GetBool("Show"));
    world.Step();
    EXPECT_TRUE(animator.IsInState("Shown"));
    EXPECT_FALSE(animator.GetBool("Show")) << "a taken transition resets its trigger";
    world.Step(5);
    EXPECT_TRUE(animator.IsInState("Shown")) << "the consumed trigger must not carry the machine back";
}

TEST_F(AnimatorTest, AResetTriggerTakesNoTransition) {
    TwoStatesOnTrigger();
    world.Step();
    animator.SetTrigger("Show");
    animator.ResetTrigger("Show");
    world.Step(3);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesIt) {
    animator.AddParameter("Go", AnimatorParameterType::Trigger);
    animator.AddState("Intro", 0.1f).AddTransition("Ready").WithExitTime(1.0f);
    animator.AddState("Ready").AddTransition("Gone").AddCondition(AnimatorConditionMode::If, "Go");
    animator.AddState("Gone");
    world.Step();
    animator.SetTrigger("Go"); // Intro has no use for it
    // Each frame is 0.02 ÷ 0.1 = 0.2 of Intro, so the fifth frame after entry reaches the exit
    // time of 1.
    world.Step(5);             // Intro lasts 5 frames
    ASSERT_TRUE(animator.IsInState("Ready"));
    // Arriving in Ready ends this frame's work: the waiting trigger is not used until the next
    // step, so one update takes one transition.
    EXPECT_TRUE(animator.GetBool("Go"));
    world.Step();
    EXPECT_TRUE(animator.IsInState("Gone"));
    EXPECT_FALSE(animator.GetBool("Go"));
}

// One row of the condition table: a parameter of the given type gets the value, and a transition
// tests it against the threshold.
struct ConditionCase {
    const char* name;
    AnimatorParameterType type;
    AnimatorConditionMode mode;
    float threshold;
    float value; // for a bool: non-zero is true
    bool transitions;
};

// Combines the fixture with the parameter interface, so the cases use the same world and Animator
// members as the plain tests.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionsExactlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    animator.AddParameter("p", c.type);
    animator.AddState("A").AddTransition("B").AddCondition(c.mode, "p", c.threshold);
    animator.AddState("B");
    // The value is stored as a float for all types and converted here: 3 becomes the integer 3,
    // and 1 becomes true. No row uses a Trigger, whose case just completes the switch.
    switch (c.type) {
    case AnimatorParameterType::Bool:
        animator.SetBool("p", c.value != 0.0f);
        break;
    case AnimatorParameterType::Float:
        animator.SetFloat("p", c.value);
        break;
    case AnimatorParameterType::Int:
        animator.SetInteger("p", static_cast<int>(c.value));
        break;
    case AnimatorParameterType::Trigger:
        break;
    }
    world.Step(2); // enters A and tries the transition, then tries it once more
    EXPECT_EQ(animator.IsInState("B"), c.transitions);
}

// The rows with equal values fix the comparisons as strict: 0.5 is neither greater nor less than
// 0.5. The lambda at the end names each case after its row, so row names must be unique and valid
// in a test name.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"BoolIfTrue", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, 1, true},
        ConditionCase{"BoolIfFalse", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, 0, false},
        ConditionCase{"BoolIfNotFalse", AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0, 0,
                      true},
        ConditionCase{"BoolIfNotTrue", AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0, 1,
                      false},
        ConditionCase{"FloatGreaterAbove", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f,
                      0.6f, true},
        ConditionCase{"FloatGreaterEqual", AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f,
                      0.5f, false},
        ConditionCase{"FloatLessBelow", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.4f,
                      true},
        ConditionCase{"FloatLessEqual", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.5f,
                      false},
        ConditionCase{"IntEquals", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 3, 3, true},
        ConditionCase{"IntEqualsOther", AnimatorParameterType::Int, AnimatorConditionMode::Equals, 3, 2,
                      false},
        ConditionCase{"IntNotEqual", AnimatorParameterType::Int, AnimatorConditionMode::NotEqual, 3, 2, true},
        ConditionCase{"IntGreater", AnimatorParameterType::Int, AnimatorConditionMode::Greater, 3, 4, true}),
    [](const ::testing::TestParamInfo<ConditionCase>& param) { return std::string(param.param.name); });

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
    animator.AddParameter("Grounded", AnimatorParameterType::Bool);
    animator.AddParameter("Speed", AnimatorParameterType::Float);
    animator.AddState("Idle")
        .AddTransition("Run")
        .AddCondition(AnimatorConditionMode::If, "Grounded")
        .AddCondition(AnimatorConditionMode::Greater, "Speed", 1.0f);
    animator.AddState("Run");
    world.Step();
    animator.SetBool("Grounded", true);
    // Speed is still 0 here, so one condition of the two holds and the machine has to stay.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
    world.Step();
    EXPECT_TRUE(animator.IsInState("Run"));
}

TEST_F(AnimatorTest, ExitTimeFollowsLengthSpeedAndMultiplier) {
    // Length 1 at speed 2 with a multiplier of 0.5 plays in 1 s: 50 frames of 0.02 s after entry.
    animator.AddParameter("AnimationSpeed", AnimatorParameterType::Float).defaultFloat = 0.5f;
    AnimatorState& show = animator.AddState("Show", 1.0f, 2.0f);
    show.speedParameter = "AnimationSpeed";
    show.AddTransition("Visible").WithExitTime(1.0f);
    animator.AddState("Visible");

    world.Step(); // enters Show
    world.Step(25);
    EXPECT_TRUE(animator.IsInState("Show"));
    // Each frame adds 0.02 × 2 × 0.5 ÷ 1 = 0.02, so 25 frames give 0.5. The next 24 reach 0.98,
    // still short of the exit time, and one more reaches 1.
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
    world.Step(24);
    EXPECT_TRUE(animator.IsInState("Show"));
    world.Step();
    EXPECT_TRUE(animator.IsInState("Visible"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheConditionsToo) {
    animator.AddParameter("Ready", AnimatorParameterType::Bool);
    animator.AddState("Intro", 0.1f)
        .AddTransition("Loop")
        .WithExitTime(1.0f)
        .AddCondition(AnimatorConditionMode::If, "Ready");
    animator.AddState("Loop");
    animator.SetBool("Ready", true);
    world.Step(5);
    EXPECT_TRUE(animator.IsInState("Intro")) << "4 frames after entry: 0.8 of the state";
    world.Step();
    EXPECT_TRUE(animator.IsInState("Loop"));

    // Switching the component off and on restarts the machine in its default state, Intro, for the
    // second half of the test.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    animator.SetBool("Ready", false);
    // One entry frame and nine frames of 0.2 bring the time to 1.8. It runs on past the end of the
    // state instead of stopping at 1.
    world.Step(10);
    EXPECT_TRUE(animator.IsInState("Intro")) << "past its exit time, but not ready";
    EXPECT_GT(animator.NormalizedTime(), 1.0f);
    animator.SetBool("Ready", true);
    // The exit time is a lower bound, not a single moment: once it has passed, the transition is
    // taken on the first frame whose conditions hold.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Loop"));
}

// The multiplier reported to the behaviours is the value of the speed parameter, kept apart from
// the state's own speed.
TEST_F(AnimatorTest, StateBehavioursHearEnterAndExitWithTheStateInfo) {
    animator.AddParameter("Mult", AnimatorParameterType::Float).defaultFloat = 1.5f;
    animator.AddParameter("Hide", AnimatorParameterType::Trigger);
    AnimatorState& show = animator.AddState("Show", 0.5f, 2.0f);
    show.speedParameter = "Mult";
    show.AddBehaviour<RecordState>();
    show.AddTransition("Hidden").AddCondition(AnimatorConditionMode::If, "Hide");
    animator.AddState("Hidden", 0.25f).AddBehaviour<RecordState>();

    EXPECT_TRUE(Calls().empty()) << "nothing is entered before the first update";
    world.Step();
    ASSERT_EQ(Calls().size(), 1u);
    const AnimTesting::StateCall enter = Calls()[0];
    EXPECT_TRUE(enter.enter);
    EXPECT_EQ(enter.state, "Show");
    EXPECT_FLOAT_EQ(enter.length, 0.5f);
    EXPECT_FLOAT_EQ(enter.speed, 2.0f);
    EXPECT_FLOAT_EQ(enter.multiplier, 1.5f);
    EXPECT_FLOAT_EQ(enter.normalizedTime, 0.0f);

    world.Step(2);
    animator.SetTrigger("Hide");
    world.Step();
    // The enter of Show, its exit, then the enter of Hidden: the old state is left before the new
    // one is entered.
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_FALSE(Calls()[1].enter);
    EXPECT_EQ(Calls()[1].state, "Show");
    // Three frames at 0.02 × 2 × 1.5 ÷ 0.5 each.
    EXPECT_NEAR(Calls()[1].normalizedTime, 0.36f, 1e-4f);
    EXPECT_TRUE(Calls()[2].enter);
    EXPECT_EQ(Calls()[2].state, "Hidden");
    EXPECT_FLOAT_EQ(Calls()[2].length, 0.25f);
    EXPECT_FLOAT_EQ(Calls()[2].multiplier, 1.0f) << "a state without a speed parameter";

    const AnimatorStateInfo info{"Show", 0.5f, 2.0f, 1.5f, 0.0f};
    // The length divided by speed and multiplier: 0.5 ÷ (2 × 1.5), about 0.167 s.
    EXPECT_FLOAT_EQ(info.PlayLength(), 0.5f / 3.0f);
}

TEST_F(AnimatorTest, ABehaviourMaySetAParameterOnEntry) {
    animator.AddParameter("Done", AnimatorParameterType::Bool);
    AnimatorState& a = animator.AddState("A");
    // Creates the behaviour by its registered name, as loading does; the name is known because
    // SetUp has registered it. The null check stops the test before the pointer is used.
    auto* setter = a.AddBehaviour("SetBoolOnEnter");
    ASSERT_NE(setter, nullptr);
    a.AddTransition("B").AddCondition(AnimatorConditionMode::If, "Done");
    animator.AddState("B");
    // Configured through the behaviour's own fields, as data would.
    const auto fields = AnimTesting::TreeParser::Parse(R"({"_parameter": "Done", "_value": true})");
    AnimTesting::TreeReader reader(fields);
    setter->Fields(reader);

    // A single step covers it all: A is entered, its behaviour sets "Done", and the transition to
    // B sees the new value.
    world.Step();
    EXPECT_TRUE(animator.GetBool("Done"));
    EXPECT_TRUE(animator.IsInState("B")) << "the entry frame already tries the transitions";
}

// The exit callback runs in the middle of a transition, so the Animator has to notice there that
// its object was switched off before it enters the target state.
TEST_F(AnimatorTest, ABehaviourThatSwitchesTheObjectOffStopsTheTransition) {
    animator.AddParameter("Hide", AnimatorParameterType::Trigger);
    AnimatorState& shown = animator.AddState("Shown");
    shown.AddBehaviour<AnimTesting::DeactivateOnExit>();
    shown.AddTransition("Hidden").AddCondition(AnimatorConditionMode::If, "Hide");
    animator.AddState("Hidden").AddBehaviour<RecordState>();
    world.Step();
    animator.SetTrigger("Hide");
    world.Step();
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(Calls().empty()) << "the next state is not entered once the machine was switched off";

    object.SetActive(true);
    // The target Hidden was not remembered: the machine enters Shown, its first state, as on a
    // first update.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Shown")) << "enabling again restarts from the default state";
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndSkipTheirOwnState) {
    animator.AddParameter("Hide", AnimatorParameterType::Trigger);
    animator.AddParameter("Next", AnimatorParameterType::Trigger);
    animator.AddState("A").AddTransition("B").AddCondition(AnimatorConditionMode::If, "Next");
    animator.AddState("B");
    animator.AddState("Hidden").AddBehaviour<RecordState>();
    animator.AddAnyStateTransition("Hidden").AddCondition(AnimatorConditionMode::If, "Hide");
    world.Step();

    animator.SetTrigger("Next");
    animator.SetTrigger("Hide");
    // Both transitions are possible in this frame. The one from any state wins, and the trigger of
    // the other stays set because a trigger is reset by the transition that uses it.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Hidden"));
    EXPECT_TRUE(animator.GetBool("Next")) << "the state's own transition was not taken";

    animator.SetTrigger("Hide");
    // Hidden is already the current state, so the any-state transition that leads to it is skipped
    // on all three frames.
    world.Step(3);
    EXPECT_EQ(Calls().size(), 1u) << "no re-entry of Hidden from any state";
    EXPECT_TRUE(animator.GetBool("Hide")) << "an untaken transition leaves its trigger set";
}

// Counterpart of the test above: with canTransitionToSelf the current state is left and entered
// again, which restarts its time.
TEST_F(AnimatorTest, AnAnyStateTransitionMayReenterItsStateWhenAllowed) {
    animator.AddParameter("Tick", AnimatorParameterType::Trigger);
    animator.AddState("Idle");
    animator.AddState("Tick", 0.5f).AddBehaviour<RecordState>();
    animator.AddAnyStateTransition("Tick")
        .AddCondition(AnimatorConditionMode::If, "Tick")
        .canTransitionToSelf = true;
    world.Step();
    for (int i = 0; i < 3; ++i) {
        animator.SetTrigger("Tick");
        // The first frame takes the transition, the second plays 0.02 ÷ 0.5 = 0.04 of the state.
        world.Step(2);
    }
    int entries = 0;
    int exits = 0;
    for (const auto& call : Calls()) {
        (call.enter ? entries : exits)++;
    }
    EXPECT_EQ(entries, 3);
    // The second and third entries each leave the running Tick first. The last one is still
    // playing, and Idle has no recorder.
    EXPECT_EQ(exits, 2);
    EXPECT_NEAR(animator.NormalizedTime(), 0.04f, 1e-5f) << "restarted one frame ago";
}

// Two Animators share the world: one follows the time scale, the other runs on unscaled time, as a
// menu must while the game is paused.
TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroUnlessOnUnscaledTime) {
    TwoStatesOnTrigger();
    animator.AddState("Long", 10.0f);
    animator.SetDefaultState("Long");
    animator.AddAnyStateTransition("Idle").AddCondition(AnimatorConditionMode::If, "Show");

    GameObject& pauseScreen = GameObject::Create("PauseScreen");
    Animator& menu = pauseScreen.AddComponent<Animator>();
    menu.SetUnscaledTime(true);
    menu.AddParameter("Show", AnimatorParameterType::Trigger);
    menu.AddState("Hidden").AddTransition("Shown").AddCondition(AnimatorConditionMode::If, "Show");
    menu.AddState("Shown", 1.0f);

    world.Step(3);
    const float before = animator.NormalizedTime();
    EXPECT_GT(before, 0.0f);

    Time::SetTimeScale(0.0f);
    // At time scale 0 this trigger is stored but not acted on; it is taken when the scale is back
    // at 1.
    animator.SetTrigger("Show");
    menu.SetTrigger("Show");
    world.Step(10);
    EXPECT_TRUE(animator.IsInState("Long"));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), before);
    EXPECT_TRUE(menu.IsInState("Shown"));
    // The first of the ten frames takes the transition to Shown; the other nine add 0.02 each to a
    // state of length 1.
    EXPECT_NEAR(menu.NormalizedTime(), 0.18f, 1e-4f) << "9 frames of unscaled time since it was shown";

    Time::SetTimeScale(1.0f);
    world.Step();
    // Idle also has a transition on "Show", but the any-state transition has used up the trigger.
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, UnknownParametersWarnOncePerNameAndDoNothingElse) {
    TwoStatesOnTrigger();
    animator.AddParameter("Grounded", AnimatorParameterType::Bool);
    world.Step();
    Testing::LogCapture log;

    animator.SetTrigger("Shwo");
    animator.SetTrigger("Shwo");
    animator.ResetTrigger("Shwo");
    EXPECT_FALSE(animator.GetBool("Shwo"));
    // Four calls with the same unknown name, two sets, a reset and a read, give one warning
    // between them.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Popup"));
    EXPECT_TRUE(log.Contains("'Shwo'"));
    EXPECT_EQ(log.Lines()[0].context, &animator);

    animator.SetFloat("Speed", 3.0f);
    // Reading an unknown parameter gives 0, not the 3 that was just set: the call does not create
    // the parameter.
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    // A parameter of the wrong kind is named with both kinds, also once.
    animator.SetBool("Show", true);
    animator.SetBool("Show", true);
    animator.SetTrigger("Grounded");
    // Two more warnings, one for each name: the repeated SetBool on "Show" adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Contains("'Show' is a Trigger, not a Bool"));
    EXPECT_TRUE(log.Contains("'Grounded' is a Bool, not a Trigger"));

    world.Step(3);
    // The rejected SetBool did not set the trigger either, or the machine would now be in Shown.
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FALSE(animator.GetBool("Grounded"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorTest, ParametersSetWhileSwitchedOffAreKept) {
    TwoStatesOnTrigger();
    world.Step();
    object.SetActive(false);
    animator.SetTrigger("Show");
    world.Step(2);
    object.SetActive(true);
    // One step is enough, because the frame that enters Idle already tries its transitions.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Shown")) << "entered Idle, then took the waiting trigger";
}

// One faulty machine: a function that adds the fault to a sound one, and a part of the message
// expected for it. The function is a plain pointer, so the lambdas in the table cannot capture
// anything.
struct BrokenCase {
    const char* name;
    void (*build)(Animator&);
    const char* message;
};

class AnimatorBrokenDataTest : public AnimatorTest, public ::testing::WithParamInterface<BrokenCase> {};

// The log is captured before the fault is added, so a report counts whether it comes from the
// building call or from an update.
TEST_P(AnimatorBrokenDataTest, ReportsTheProblemAndKeepsRunning) {
    Testing::LogCapture log;
    animator.AddParameter("Show", AnimatorParameterType::Trigger);
    animator.AddParameter("Speed", AnimatorParameterType::Float);
    animator.AddState("Idle");
    animator.AddState("Other");
    GetParam().build(animator);
    world.Step(2);
    // Holds for each case: a faulty transition is not taken, and a missing default falls back to
    // Idle, the first state added.
    EXPECT_TRUE(animator.IsInState("Idle"));
    ASSERT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Animator on 'Popup'"));
    EXPECT_TRUE(log.Contains(GetParam().message)) << log.Lines()[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Broken, AnimatorBrokenDataTest,
    ::testing::Values(
        BrokenCase{"UnknownTarget",
                   [](Animator& a) {
                       a.AddAnyStateTransition("Shwn").AddCondition(AnimatorConditionMode::If, "Show");
                   },
                   "leads to unknown state 'Shwn'"},
        BrokenCase{"UnknownParameter",
                   [](Animator& a) {
                       a.AddAnyStateTransition("Other").AddCondition(AnimatorConditionMode::If, "Go");
                   },
                   "tests unknown parameter 'Go'"},
        BrokenCase{"WrongMode",
                   [](Animator& a) {
                       a.AddAnyStateTransition("Other").AddCondition(AnimatorConditionMode::If, "Speed");
                   },
                   "tests Float parameter 'Speed' with 'If'"},
        BrokenCase{"NoConditionNoExitTime", [](Animator& a) { a.AddAnyStateTransition("Other"); },
                   "has neither conditions nor an exit time"},
        BrokenCase{"UnknownDefault", [](Animator& a) { a.SetDefaultState("Intro"); },
                   "default state 'Intro' does not exist; starting in 'Idle'"},
        BrokenCase{"SpeedParameterNotFloat", [](Animator& a) { a.AddState("Slow").speedParameter = "Show"; },
                   "speed parameter 'Show', which is not a float parameter"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

} // namespace
