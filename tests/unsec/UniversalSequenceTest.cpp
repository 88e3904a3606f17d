/*
 * Pins down when a sequence starts its actions and when it calls back. Each test puts probe
 * actions of known length on one host object, hands them to the sequence and steps the world frame
 * by frame. The probes and the fixture's callbacks record counts and frame numbers, which show
 * whether work happened inside Run or in a later step. Restarting calls the pending callback at
 * once, whereas destroying the host drops it.
 */
#include "UnSec/UniversalSequence.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/FieldSetter.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
using Platform::GameObject;
using Platform::Object;
using Platform::Time;
using UnSec::UniversalSequence;

// An action that counts its starts and ends and lasts a given number of frames.
struct Probe final : UnSec::SequenceAction {
    int frames = 0;
    int started = 0;
    int finished = 0;
    std::uint64_t startFrame = 0;
    std::uint64_t finishFrame = 0;
    // Called inside Run before the first wait, so a test can restart the sequence while this
    // action is still starting.
    std::function<void()> onStart;

    Platform::Routine Run() override {
        ++started;
        startFrame = Time::FrameCount();
        if (onStart) {
            onStart();
        }
        // With frames at 0 the coroutine never suspends and ends in the frame it started. With 2
        // it ends during the second step after its start.
        for (int i = 0; i < frames; ++i) {
            co_await Platform::NextFrame{};
        }
        // Reached only when the run is allowed to finish, so started minus finished gives the runs
        // that were cut short or are still waiting.
        ++finished;
        finishFrame = Time::FrameCount();
    }
};

class UniversalSequenceTest : public ::testing::Test {
protected:
    Testing::TestWorld world;
    GameObject& host = GameObject::Create("Sequence");
    UniversalSequence& sequence = host.AddComponent<UniversalSequence>();
    int firstCalls = 0;
    int secondCalls = 0;
    std::uint64_t firstCallFrame = 0;

    UniversalSequence::Callback First() {
        return [this] {
            ++firstCalls;
            firstCallFrame = Time::FrameCount();
        };
    }
    UniversalSequence::Callback Second() {
        return [this] { ++secondCalls; };
    }
    Probe& AddProbe(int frames) {
        Probe& probe = host.AddComponent<Probe>();
        probe.frames = frames;
        return probe;
    }
    void SetActions(std::vector<Object*> actions) {
        // Sets the field by its name. A failed ASSERT leaves only this helper, so the calling test
        // goes on with the old list.
        ASSERT_TRUE(Testing::SetField(sequence, "_actionList", std::move(actions)));
    }
};

TEST_F(UniversalSequenceTest, WithNoActionsCallsBackBeforeRunReturns) {
    world.Step();
    sequence.Run(First());
    EXPECT_EQ(firstCalls, 1);
    EXPECT_FALSE(sequence.IsRunning());

    // Empty entries count as no actions.
    SetActions({nullptr, nullptr});
    sequence.Run(Second());
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(sequence.CurrentAction(), nullptr);

    sequence.Run(); // no callback at all
    world.Step(2);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(UniversalSequenceTest, ActionsThatEndAtOnceLetTheNextStartInTheSameFrame) {
    Probe& a = AddProbe(0);
    Probe& b = AddProbe(0);
    Probe& waits = AddProbe(2);
    Probe& last = AddProbe(0);
    SetActions({&a, nullptr, &b, &waits, &last});
    world.Step();
    const std::uint64_t runFrame = Time::FrameCount();

    sequence.Run(First());
    EXPECT_EQ(a.finished, 1);
    EXPECT_EQ(b.finished, 1);
    EXPECT_EQ(waits.started, 1);
    EXPECT_EQ(waits.startFrame, runFrame);
    EXPECT_EQ(last.started, 0);
    EXPECT_EQ(sequence.CurrentAction(), &waits);
    EXPECT_TRUE(sequence.IsRunning());

    // waits has 2 frames, so the first step leaves it suspended and the second one ends it. last
    // and the callback must then follow in that same frame.
    world.Step();
    EXPECT_EQ(last.started, 0);
    world.Step();
    EXPECT_EQ(waits.finished, 1);
    EXPECT_EQ(last.started, 1);
    EXPECT_EQ(last.startFrame, waits.finishFrame);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(firstCallFrame, waits.finishFrame);
    EXPECT_EQ(sequence.CurrentAction(), nullptr);
    EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(UniversalSequenceTest, RestartCallsTheFirstCallbackOnceThenTheSecondAtItsEnd) {
    Probe& step = AddProbe(3);
    SetActions({&step});
    sequence.Run(First());
    world.Step();

    // The first run is one frame into its three. Restarting calls its callback inside this Run and
    // starts the probe again from the beginning.
    sequence.Run(Second());
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(step.started, 2);
    EXPECT_EQ(sequence.CurrentAction(), &step);

    // Only two of the second run's three frames have passed. Had the restart kept the old
    // progress, the run would be over by now.
    world.Step(2);
    EXPECT_EQ(secondCalls, 0);
    world.Step(5);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    // The first run's step ended where it stood.
    EXPECT_EQ(step.finished, 1);
}

TEST_F(UniversalSequenceTest, RestartFromInsideAnActionStopsTheOldRunAtOnce) {
    Probe& trigger = AddProbe(0);
    Probe& next = AddProbe(0);
    trigger.onStart = [&] {
        // Only the first start restarts the sequence; without this guard each nested Run would
        // start the trigger again without end.
        if (trigger.started == 1) {
            sequence.Run(Second());
        }
    };
    SetActions({&trigger, &next});

    sequence.Run(First());
    world.Step(2);
    EXPECT_EQ(trigger.started, 2);
    // One start belongs to the new run. A second would mean that the old run had moved on to its
    // next action after being replaced.
    EXPECT_EQ(next.started, 1);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(UniversalSequenceTest, ACallbackMayRunTheSequenceAgain) {
    Probe& step = AddProbe(1);
    SetActions({&step});
    sequence.Run([this] {
        ++firstCalls;
        // A restart calls whatever callback is still pending, so the finished run must have let go
        // of this one before calling it. Otherwise firstCalls would rise past 1.
        sequence.Run(Second());
    });
    world.Step();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(sequence.IsRunning());
    EXPECT_EQ(step.started, 2);

    world.Step();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(UniversalSequenceTest, DestroyingTheSequenceEndsTheRunWithoutCallingBack) {
    Probe& step = AddProbe(2);
    SetActions({&step});
    sequence.Run(First());
    Platform::DestroyImmediate(host);
    // Four steps outlast the two-frame probe. Only the fixture's counter is read afterwards,
    // because the sequence and its probe went with the host.
    world.Step(4);
    EXPECT_EQ(firstCalls, 0);
}

} // namespace
