/*
 * Tests tweens frame by frame: values, easing, completion, killing, time scale, awaiting, slot
 * reuse and the end of their engine, then a state behaviour that is timed by one. Expectations are
 * counted in 0.02 s frames, so a tween of 0.1 s takes 5 steps, the first in the frame after its
 * start. Callbacks write to variables that must outlive the last Step that can call them. The last
 * group feeds settings to its behaviour as JSON, through TreeParser and TreeReader.
 */
#include "TestStateBehaviours.h"
#include "TreeNode.h"
#include "TreeReader.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenRunner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

class TweenTest : public ::testing::Test {
protected:
    Testing::TestWorld world; // 0.02 s frames
    // Declared after world because members are built in this order, and Create is given no world
    // to work in.
    GameObject& key = GameObject::Create("Key");
    GameObject& other = GameObject::Create("Other");
};

// Five steps of 2 each take the value from 10 through 12, 14, 16 and 18 to 20.
TEST_F(TweenTest, StepsEveryFrameAndLandsOnTheEndValue) {
    std::vector<float> values;
    int completed = 0;
    const TweenHandle handle =
        Tween::Float(&key, 10.0f, 20.0f, 0.1f, [&](float v) { values.push_back(v); }).OnComplete([&] {
            ++completed;
            EXPECT_EQ(values.size(), 5u) << "completion comes after the last step";
        });
    EXPECT_TRUE(values.empty()) << "the first step is in the next frame";
    EXPECT_TRUE(handle.IsActive());

    world.Step(4);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 12.0f, 1e-4f);
    EXPECT_NEAR(values[3], 18.0f, 1e-4f);
    EXPECT_EQ(completed, 0);

    world.Step();
    ASSERT_EQ(values.size(), 5u);
    // Compared exactly, unlike the steps before it: the last step has to deliver the end value
    // itself, not a sum that comes close.
    EXPECT_EQ(values[4], 20.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(handle.IsDone());

    // Extra frames show that neither callback runs again and that the finished tween no longer
    // counts as active.
    world.Step(3);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// InQuad squares the progress: step 1 of 5 gives 0.2 * 0.2 = 0.04 and step 3 gives 0.6 * 0.6 =
// 0.36. OutQuad at half way gives 1 - 0.5 * 0.5 = 0.75, so the vector stands at (1.5, 3, -1.5). It
// lasts 0.04 s, hence 2 points although 5 frames run.
TEST_F(TweenTest, FollowsItsEasingCurve) {
    std::vector<float> values;
    Tween::Float(&key, 0.0f, 1.0f, 0.1f, [&](float v) { values.push_back(v); }).SetEase(Ease::InQuad);
    std::vector<Vector3> points;
    Tween::Vector(&other, Vector3(0.0f), Vector3(2.0f, 4.0f, -2.0f), 0.04f, [&](const Vector3& v) {
        points.push_back(v);
    }).SetEase(Ease::OutQuad);
    world.Step(5);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_NEAR(values[0], 0.04f, 1e-5f);
    EXPECT_NEAR(values[2], 0.36f, 1e-5f);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 1.5f, 1e-5f);
    EXPECT_NEAR(points[0].y, 3.0f, 1e-5f);
    EXPECT_NEAR(points[0].z, -1.5f, 1e-5f);
    EXPECT_EQ(points[1], Vector3(2.0f, 4.0f, -2.0f));
}

// With no duration there is no progress to divide, yet the setter still waits for the next frame,
// gets the end value once and completion follows in that frame.
TEST_F(TweenTest, AZeroDurationEndsAtTheFirstStep) {
    float value = 0.0f;
    bool completed = false;
    Tween::Float(&key, 0.0f, 5.0f, 0.0f, [&](float v) { value = v; }).OnComplete([&] { completed = true; });
    world.Step();
    EXPECT_EQ(value, 5.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, StartingOnAKeyKillsTheKeysEarlierTween) {
    int firstSteps = 0;
    bool firstCompleted = false;
    const TweenHandle first = Tween::Float(&key, 0.0f, 1.0f, 0.1f, [&](float) {
                                  ++firstSteps;
                              }).OnComplete([&] { firstCompleted = true; });
    int otherSteps = 0;
    Tween::Float(&other, 0.0f, 1.0f, 1.0f, [&](float) { ++otherSteps; });
    world.Step(2);

    float second = -1.0f;
    const TweenHandle replacement = Tween::Float(&key, 5.0f, 6.0f, 0.1f, [&](float v) { second = v; });
    // The earlier tween is over as soon as the new one is started, before another frame has run.
    EXPECT_TRUE(first.IsDone());
    world.Step(10);
    EXPECT_EQ(firstSteps, 2);
    EXPECT_FALSE(firstCompleted) << "a killed tween does not complete";
    EXPECT_EQ(second, 6.0f);
    EXPECT_TRUE(replacement.IsDone());
    // 2 frames before the replacement and 10 after it; at 1 s this tween needs 50, so it is still
    // running.
    EXPECT_EQ(otherSteps, 12) << "another key's tween is untouched";
}

TEST_F(TweenTest, KillStopsWithoutCallbacks) {
    int steps = 0;
    bool completed = false;
    Tween::Float(&key, 0.0f, 1.0f, 0.1f, [&](float) { ++steps; }).OnComplete([&] { completed = true; });
    TweenHandle byHandle = Tween::Float(&other, 0.0f, 1.0f, 0.1f, [&](float) { ++steps; });
    world.Step();
    EXPECT_TRUE(Tween::IsTweening(&key));
    // Kill returns how many tweens it stopped, so a second call on the same key gives 0.
    EXPECT_EQ(Tween::Kill(&key), 1);
    EXPECT_FALSE(Tween::IsTweening(&key));
    EXPECT_EQ(Tween::Kill(&key), 0);
    byHandle.Kill();
    world.Step(10);
    // One step from each of the two tweens, both in the single frame before they were killed.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenOnTheSameKey) {
    std::vector<float> values;
    // Declared before it is assigned so that the completion callback can capture it by reference
    // and ask it for its state.
    TweenHandle first;
    first = Tween::Float(&key, 0.0f, 1.0f, 0.02f, [&](float v) { values.push_back(v); }).OnComplete([&] {
        EXPECT_TRUE(first.IsDone());
        Tween::Float(&key, 1.0f, 0.0f, 0.04f, [&](float v) { values.push_back(v); });
    });
    world.Step(4);
    // The first tween lasts one frame and gives 1.0; the one started by its completion takes two,
    // giving 0.5 and 0.0. The fourth frame adds nothing.
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.5f, 0.0f}));
}

// The tween lasts one frame, so the setter kills it in the very step that would also complete it;
// the kill wins and OnComplete is not called.
TEST_F(TweenTest, ASetterMayKillItsOwnTween) {
    int steps = 0;
    bool completed = false;
    Tween::Float(&key, 0.0f, 1.0f, 0.02f, [&](float) {
        ++steps;
        Tween::Kill(&key);
    }).OnComplete([&] { completed = true; });
    world.Step(3);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ATweenWhoseKeyIsDestroyedStopsSilently) {
    int steps = 0;
    bool completed = false;
    const TweenHandle handle =
        Tween::Float(&key, 0.0f, 1.0f, 0.1f, [&](float) { ++steps; }).OnComplete([&] { completed = true; });
    world.Step(2);
    // The reference key is dead from here on and must not be used again in this test.
    DestroyImmediate(key);
    world.Step(10);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// Five frames at scale 1 bring both to 0.1. Five at scale 0 move only the unscaled one, to 0.2.
// Ten at scale 0.5 add 10 * 0.01 = 0.1 to the game value and 10 * 0.02 = 0.2 to the other, ending
// at 0.2 and 0.4.
TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroUnscaledTimeRunsOn) {
    float game = 0.0f;
    float unscaled = 0.0f;
    Tween::Float(&key, 0.0f, 1.0f, 1.0f, [&](float v) { game = v; });
    Tween::Float(&other, 0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetUnscaledTime();
    world.Step(5);
    Time::SetTimeScale(0.0f);
    world.Step(5);
    EXPECT_NEAR(game, 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.2f, 1e-5f);
    Time::SetTimeScale(0.5f);
    world.Step(10);
    EXPECT_NEAR(game, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
}

// Records the frames in which its routine goes on. A frame number of 0 means that point was not
// reached yet, and last becomes 2, a value no tween here produces, once the routine has run to its
// end.
class Waiter final : public Behaviour {
public:
    std::uint64_t resumedFrame = 0;
    std::uint64_t againFrame = 0;
    float last = 0.0f;

    Routine Run() {
        TweenHandle handle = Tween::Float(this, 0.0f, 1.0f, 0.1f, [this](float v) { last = v; });
        co_await handle;
        resumedFrame = Time::FrameCount();
        co_await handle; // already done: goes straight on
        againFrame = Time::FrameCount();
        // There is no setter here: a tween can serve as a plain timer, in this case for 2 frames.
        co_await Tween::Float(this, 0.0f, 1.0f, 0.04f, nullptr).SetEase(Ease::InOutSine);
        last = 2.0f;
    }
};

// After 4 of the 5 frames the routine must still be waiting. The fifth resumes it, and the second
// await on the finished handle costs no frame, so both recorded numbers agree. The timer tween
// then needs the 2 further frames.
TEST_F(TweenTest, ARoutineResumesInTheFrameItsTweenEnds) {
    Waiter& waiter = key.AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Run());
    world.Step(4);
    EXPECT_EQ(waiter.resumedFrame, 0u);
    world.Step();
    EXPECT_EQ(waiter.last, 1.0f);
    EXPECT_EQ(waiter.resumedFrame, Time::FrameCount());
    EXPECT_EQ(waiter.againFrame, waiter.resumedFrame);
    world.Step(2);
    EXPECT_EQ(waiter.last, 2.0f) << "a temporary handle can be awaited too";
}

TEST_F(TweenTest, TheSlotPoolIsReusedInSteadyState) {
    TweenRunner& runner = TweenRunner::Current();
    const std::size_t pool = runner.PoolSize();
    int completed = 0;
    for (int i = 0; i < 300; ++i) {
        // Each tween needs 2 frames. Every third one gets them and completes, 100 in all; the
        // others are killed after one step by the next start on key, except the last, which the
        // Step after the loop finishes. That makes 101, above the bound of 90.
        Tween::Float(&key, 0.0f, 1.0f, 0.04f, nullptr).OnComplete([&] { ++completed; });
        world.Step(i % 3 == 0 ? 2 : 1); // some are killed by the next start on the key
    }
    world.Step(2);
    EXPECT_GT(completed, 90);
    EXPECT_EQ(runner.PoolSize(), pool);

    // Past the initial pool it grows once and then serves every tween.
    std::vector<std::unique_ptr<float>> values;
    // A null key does not make these tweens replace one another: all run at once, and each must
    // reach its own end value. The setters hold the address of the float, which stays put while
    // the vector of unique_ptr grows.
    for (std::size_t i = 0; i < pool + 20; ++i) {
        float* value = values.emplace_back(std::make_unique<float>(0.0f)).get();
        Tween::Float(nullptr, 0.0f, static_cast<float>(i), 0.1f, [value](float v) { *value = v; });
    }
    world.Step(5);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(*values[i], static_cast<float>(i));
    }
    EXPECT_EQ(runner.PoolSize(), pool + 20);
}

// The handle outlives the world it was made in, so it and the static calls must give sensible
// answers while no engine exists. A second world then has to run tweens again, with a single root
// object in its DontDestroyOnLoad scene.
TEST(TweenEngineTest, TweensDieWithTheirEngine) {
    TweenHandle handle;
    {
        Testing::TestWorld world;
        GameObject& key = GameObject::Create("Key");
        handle = Tween::Float(&key, 0.0f, 1.0f, 1.0f, nullptr);
        world.Step();
        EXPECT_TRUE(handle.IsActive());
    }
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    EXPECT_EQ(Tween::Kill(nullptr), 0);

    Testing::TestWorld world;
    GameObject& key = GameObject::Create("Key");
    float value = 0.0f;
    Tween::Float(&key, 0.0f, 1.0f, 0.02f, [&](float v) { value = v; });
    world.Step();
    EXPECT_EQ(value, 1.0f) << "a new engine gets a new runner";
    EXPECT_EQ(world.GetEngine().Scenes().DontDestroyOnLoadScene().RootCount(), 1u);
}

// A state behaviour that sets a trigger after a delay, timed by a tween keyed by itself.
class DelayedTriggerTest : public ::testing::Test {
protected:
    // The transition wants both Go and Open. Keeping Open false lets a test see the trigger stay
    // set, since the transition cannot fire and use it up. The target state is named before it is
    // added.
    void SetUp() override {
        AnimTesting::RegisterTestBehaviours();
        animator.AddParameter("Go", AnimatorParameterType::Trigger);
        animator.AddParameter("Open", AnimatorParameterType::Bool);
        AnimatorState& wait = animator.AddState("Wait");
        wait.AddTransition("Gone")
            .AddCondition(AnimatorConditionMode::If, "Go")
            .AddCondition(AnimatorConditionMode::If, "Open");
        behaviour = wait.AddBehaviour("DelayedTrigger");
        animator.AddState("Gone");
    }
    // Call it before the first Step, because entering Wait in that frame starts the tween with the
    // delay set here. Members left out of the JSON keep the behaviour's defaults. data is a named
    // local because the reader only points to it.
    void Configure(const char* json) {
        const AnimTesting::TreeNode data = AnimTesting::TreeParser::Parse(json);
        AnimTesting::TreeReader reader(data);
        behaviour->Fields(reader);
    }

    Testing::TestWorld world;
    GameObject& object = GameObject::Create("Pickup");
    Animator& animator = object.AddComponent<Animator>();
    StateMachineBehaviour* behaviour = nullptr;
};

TEST_F(DelayedTriggerTest, SetsTheTriggerWhenTheDelayHasRunOut) {
    Configure(R"({"_delay": 0.1, "_trigger": "Go"})");
    animator.SetBool("Open", true);
    world.Step(); // enters Wait, starts the tween
    world.Step(4);
    EXPECT_TRUE(animator.IsInState("Wait"));
    // The sixth frame: one to enter Wait and 5 for the delay of 0.1 s. The trigger takes effect in
    // the frame in which the delay ends.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Gone"));
}

TEST_F(DelayedTriggerTest, ResetsTheTriggerWhenTheDelayHasRunOut) {
    Configure(R"({"_delay": 0.1, "_trigger": "Go", "_reset": true})");
    world.Step();
    animator.SetTrigger("Go"); // held: the transition also wants "Open"
    world.Step(4);
    EXPECT_TRUE(animator.GetBool("Go"));
    world.Step();
    EXPECT_FALSE(animator.GetBool("Go"));
    animator.SetBool("Open", true);
    world.Step();
    // Open is true now, so only the missing trigger holds the state; had the reset failed, the
    // transition would have fired.
    EXPECT_TRUE(animator.IsInState("Wait"));
}

TEST_F(DelayedTriggerTest, StopsWithItsAnimator) {
    Configure(R"({"_delay": 0.1, "_trigger": "Go"})");
    world.Step();
    // Makes sure there is a running tween to lose; without it the count of 0 below would prove
    // nothing.
    ASSERT_EQ(Tween::ActiveCount(), 1u);
    DestroyImmediate(object);
    world.Step();
    EXPECT_EQ(Tween::ActiveCount(), 0u) << "the behaviour keyed the tween and died with the Animator";
    world.Step(10); // past the delay: nothing may call into the dead Animator
}

} // namespace
