/*
 * Loads state machines from data trees into an Animator through its Fields method, steps a test
 * world, and checks the current state, the recorded behaviour calls and the log. Saving passes a
 * writer to the same Fields method, so a loaded machine can be compared with the tree it writes.
 * The recorded calls gather in one list shared by the whole process, which the fixture empties
 * before each test.
 */
#include "TestStateBehaviours.h"
#include "TreeNode.h"
#include "TreeReader.h"
#include "TreeWriter.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Platform;
using AnimTesting::Calls;
using AnimTesting::TreeNode;
using AnimTesting::TreeParser;

namespace {

// The Animator as a scene file carries it: the whole machine inline in the component.
constexpr const char* PauseScreenAnimator = R"({
  "_unscaledTime": true,
  "_defaultState": "Hidden",
  "_parameters": [
    {"name": "Show", "type": "Trigger"},
    {"name": "Hide", "type": "Trigger"},
    {"name": "AnimationSpeed", "type": "Float", "defaultFloat": 2}
  ],
  "_states": [
    {"name": "Hidden", "length": 0,
     "transitions": [{"to": "Show", "conditions": [{"mode": "If", "parameter": "Show"}]}]},
    {"name": "Show", "length": 0.5, "speed": 1, "speedParameter": "AnimationSpeed",
     "behaviours": [{"type": "RecordState", "_label": "show"}],
     "transitions": [{"to": "Visible", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Visible", "length": 1,
     "behaviours": [{"type": "RecordState", "_label": "visible"}]}
  ],
  "_anyStateTransitions": [{"to": "Hidden", "conditions": [{"mode": "If", "parameter": "Hide"}]}]
})";

class AnimatorDataTest : public ::testing::Test {
protected:
    // Registration must come before Load, because behaviours in the data are looked up by type
    // name. Calls left by an earlier test would shift the indices checked below.
    void SetUp() override {
        AnimTesting::RegisterTestBehaviours();
        Calls().clear();
    }

    // Creates a new object on each call, so a test can hold two Animators side by side.
    // Errors().front() is evaluated only if the expectation fails, so it is not reached with an
    // empty list.
    Animator& Load(const TreeNode& data, const char* name = "PauseScreen") {
        Animator& animator = GameObject::Create(name).AddComponent<Animator>();
        AnimTesting::TreeReader reader(data);
        animator.Fields(reader);
        EXPECT_TRUE(reader.Errors().empty()) << reader.Errors().front();
        return animator;
    }

    static TreeNode Save(Animator& animator) {
        AnimTesting::TreeWriter writer;
        animator.Fields(writer);
        return writer.Root();
    }

    Testing::TestWorld world;
};

TEST_F(AnimatorDataTest, AMachineReadFromDataRuns) {
    Animator& animator = Load(TreeParser::Parse(PauseScreenAnimator));
    EXPECT_TRUE(animator.UnscaledTime());
    ASSERT_EQ(animator.States().size(), 3u);
    EXPECT_FLOAT_EQ(animator.GetFloat("AnimationSpeed"), 2.0f);

    world.Step();
    EXPECT_TRUE(animator.IsInState("Hidden"));
    animator.SetTrigger("Show");
    world.Step();
    ASSERT_TRUE(animator.IsInState("Show"));
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].label, "show") << "the behaviour's own field came from the same record";
    EXPECT_FLOAT_EQ(Calls()[0].multiplier, 2.0f);

    // 0.5 s at speed 1 × 2 lasts 0.25 s: 13 frames of 0.02 s.
    int frames = 0;
    // The limit of 100 frames ends the loop if the state is never left; the frame count below then
    // fails.
    while (animator.IsInState("Show") && frames < 100) {
        world.Step();
        ++frames;
    }
    // Each frame adds 0.02 × 2 ÷ 0.5 = 0.08 of the state: 0.96 after 12 frames, 1.04 after 13.
    EXPECT_EQ(frames, 13);
    EXPECT_TRUE(animator.IsInState("Visible"));

    animator.SetTrigger("Hide");
    world.Step();
    EXPECT_TRUE(animator.IsInState("Hidden"));
    // Enter and exit of "show", then enter and exit of "visible". Hidden carries no behaviour and
    // adds nothing.
    ASSERT_EQ(Calls().size(), 4u);
    EXPECT_EQ(Calls()[3].label, "visible");
    EXPECT_FALSE(Calls()[3].enter);
}

TEST_F(AnimatorDataTest, SavingWritesWhatLoadingReads) {
    Animator& original = Load(TreeParser::Parse(PauseScreenAnimator));
    const TreeNode saved = Save(original);

    const TreeNode* states = saved.Find("_states");
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(states->items.size(), 3u);
    const TreeNode* behaviours = states->items[1].Find("behaviours");
    ASSERT_NE(behaviours, nullptr);
    ASSERT_EQ(behaviours->items.size(), 1u);
    const TreeNode& behaviour = behaviours->items[0];
    // The key order counts as well: the type is written ahead of the behaviour's own fields.
    EXPECT_EQ(behaviour.keys, (std::vector<std::string>{"type", "_label"}));
    EXPECT_EQ(behaviour.Find("type")->text, "RecordState");
    EXPECT_EQ(behaviour.Find("_label")->text, "show");

    Animator& copy = Load(saved, "Copy");
    // Compares two saved trees, so a member lost on loading or saving the copy shows up as a
    // difference.
    EXPECT_EQ(Save(copy), saved);
    EXPECT_NE(copy.States()[1].behaviours[0].behaviour.get(),
              original.States()[1].behaviours[0].behaviour.get())
        << "each Animator owns its behaviours";
}

TEST_F(AnimatorDataTest, AnUnknownBehaviourTypeIsReportedAndKeptByName) {
    Testing::LogCapture log;
    Animator& animator = Load(TreeParser::Parse(R"({
      "_parameters": [{"name": "Show", "type": "Trigger"}],
      "_states": [
        {"name": "Hidden", "transitions": [{"to": "Show", "conditions": [{"parameter": "Show"}]}]},
        {"name": "Show", "behaviours": [{"type": "MessageOnStrat", "_message": "Shown"},
                                        {"type": "RecordState", "_label": "after"},
                                        {"_label": "untyped"}]}
      ]
    })"));
    // One error for the misspelt type and one for the record without a type. Neither goes to the
    // reader's error list, which Load expects to be empty.
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("state 'Show': unknown state behaviour type 'MessageOnStrat' (registered: "));
    EXPECT_TRUE(log.Contains("RecordState"));
    EXPECT_TRUE(log.Contains("state 'Show': a state behaviour has no \"type\""));

    world.Step();
    animator.SetTrigger("Show");
    world.Step();
    EXPECT_TRUE(animator.IsInState("Show"));
    // The behaviour after the unknown one still runs, so one bad record does not cost the state
    // its others.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].label, "after");

    const TreeNode saved = Save(animator);
    // The misspelt name keeps its place at index 0, so saving does not drop the record from the
    // data.
    const TreeNode& unknown = saved.Find("_states")->items[1].Find("behaviours")->items[0];
    EXPECT_EQ(unknown.Find("type")->text, "MessageOnStrat");
}

TEST_F(AnimatorDataTest, ReloadingRestartsTheMachineWithTheNewDescription) {
    Animator& animator = Load(TreeParser::Parse(PauseScreenAnimator));
    world.Step();
    animator.SetTrigger("Show");
    world.Step();
    ASSERT_TRUE(animator.IsInState("Show"));

    const TreeNode data = TreeParser::Parse(R"({"_defaultState": "Visible"})");
    AnimTesting::TreeReader again(data);
    animator.Fields(again);
    // Reading the fields again leaves the machine with no state at once; the new default is
    // entered on the next update.
    EXPECT_FALSE(animator.HasCurrentState());
    world.Step();
    EXPECT_TRUE(animator.IsInState("Visible"));
    EXPECT_EQ(animator.States().size(), 3u) << "members absent from the data keep their values";
}

} // namespace
