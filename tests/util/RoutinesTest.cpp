/*
 * Checks waiting routines by starting them on a component and stepping a simulated world by hand,
 * so results depend on a known number of frames and not on the wall clock. Callbacks add to a
 * shared counter, which shows both that a call came and that it came only once. The engine's count
 * of running routines shows that finished or orphaned ones are dropped.
 */
#include "util/Routines.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
using namespace Quorvane;
using Platform::Behaviour;
using Platform::GameObject;

struct Host : Behaviour {};

class RoutinesTest : public ::testing::Test {
protected:
    // Declared first, so the world exists before the object and its component are created.
    Testing::TestWorld world{0.02f};
    GameObject& object = GameObject::Create("Host");
    Host& host = object.AddComponent<Host>();
    int calls = 0;
};

TEST_F(RoutinesTest, WaitRoutineCallsBackOnceAfterItsDelay) {
    host.StartRoutine(Routines::WaitRoutine(1.0f, [this] { ++calls; }));
    // 0.96 s is 48 frames of 0.02 s; the three steps below reach 1.02 s, just past the delay.
    world.RunFor(0.96f);
    EXPECT_EQ(calls, 0);
    world.Step(3);
    EXPECT_EQ(calls, 1);
    world.RunFor(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.GetEngine().RunningRoutineCount(), 0u);
}

TEST_F(RoutinesTest, WaitRoutineStallsWhileTheTimeScaleIsZero) {
    host.StartRoutine(Routines::WaitRoutine(0.5f, [this] { ++calls; }));
    world.RunFor(0.2f);
    Platform::Time::SetTimeScale(0.0f);
    world.RunFor(5.0f);
    EXPECT_EQ(calls, 0) << "paused game time does not run the wait down";
    Platform::Time::SetTimeScale(1.0f);
    // Only scaled time counts: 0.2 + 0.26 = 0.46 s is still under the 0.5 s delay, and the last
    // 0.1 s takes it to 0.56 s.
    world.RunFor(0.26f);
    EXPECT_EQ(calls, 0);
    world.RunFor(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutinesTest, WaitNextFrameRoutineCallsBackOnTheNextFrame) {
    host.StartRoutine(Routines::WaitNextFrameRoutine([this] { ++calls; }));
    EXPECT_EQ(calls, 0);
    world.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutinesTest, WaitWhileRoutineAsksOncePerFrameThenCallsBack) {
    int asked = 0;
    bool hold = true;
    host.StartRoutine(Routines::WaitWhileRoutine(
        [&] {
            ++asked;
            return hold;
        },
        [this] { ++calls; }));
    world.Step(5);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(calls, 0);
    hold = false;
    // The sixth question gets false and the callback runs in that same frame; asked staying at 6
    // afterwards shows that the questions stop.
    world.Step();
    EXPECT_EQ(calls, 1);
    world.Step(3);
    EXPECT_EQ(asked, 6);
}

TEST_F(RoutinesTest, EmptyCallbacksAndPredicateEndQuietly) {
    host.StartRoutine(Routines::WaitRoutine(0.1f, {}));
    host.StartRoutine(Routines::WaitNextFrameRoutine(nullptr));
    host.StartRoutine(Routines::WaitWhileRoutine([] { return false; }, {}));
    host.StartRoutine(Routines::WaitWhileRoutine({}, [this] { ++calls; }));
    EXPECT_EQ(world.GetEngine().RunningRoutineCount(), 4u);
    world.Step();
    EXPECT_EQ(calls, 1) << "an empty predicate holds nothing up";
    world.RunFor(0.2f);
    EXPECT_EQ(world.GetEngine().RunningRoutineCount(), 0u);
}

TEST_F(RoutinesTest, RoutineDiesWithItsObject) {
    host.StartRoutine(Routines::WaitRoutine(0.5f, [this] { ++calls; }));
    world.Step();
    Platform::Destroy(object);
    world.RunFor(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world.GetEngine().RunningRoutineCount(), 0u);
}

} // namespace
