/*
 * Checks how the engine runs coroutines that a behaviour owns: when they resume, when a wait ends
 * and what ends them early. A test writes a Routine as a lambda, hands it to StartRoutine, steps
 * the world and reads what the routine left in a log, counter or flag. StartRoutine runs the body
 * up to its first wait, and later steps resume it, so expected counts include that first run. The
 * results are passed as reference parameters and must outlive the routine.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace Platform;

// Has no hooks of its own; it only gives routines an owner.
struct Host : Behaviour {};

// Counts live instances, to see that a cancelled routine's locals are destroyed.
struct Guard {
    explicit Guard(int& live) : _live(live) { ++_live; }
    ~Guard() { --_live; }
    int& _live;
};

class RoutineTest : public ::testing::Test {
protected:
    // Frames of 0.02 s make 50 to the second, and the frame counts in the timing tests rest on
    // that.
    Testing::TestWorld world{0.02f};
    GameObject& object = GameObject::Create("Host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
    auto routine = [](std::vector<std::string>& out) -> Routine {
        out.push_back("before");
        co_await NextFrame{};
        out.push_back("after");
    };
    host.StartRoutine(routine(log));
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    // A finished routine leaves the engine's list within the same step.
    EXPECT_EQ(world.GetEngine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitStandsStillWhilePausedRealTimeDoesNot) {
    bool gameDone = false;
    bool realDone = false;
    auto game = [](bool& done) -> Routine {
        co_await WaitForSeconds{1.0f};
        done = true;
    };
    auto real = [](bool& done) -> Routine {
        co_await WaitForSecondsRealtime{1.0f};
        done = true;
    };
    host.StartRoutine(game(gameDone));
    host.StartRoutine(real(realDone));
    // Half of the 1 s game wait passes here. The 2 s at scale 0 finish the real wait only, the
    // next 0.48 s bring game time to 0.98, and two more frames pass 1 s with room for rounding.
    world.RunFor(0.5f);
    Time::SetTimeScale(0.0f);
    world.RunFor(2.0f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    Time::SetTimeScale(1.0f);
    world.RunFor(0.48f);
    EXPECT_FALSE(gameDone);
    world.Step(2);
    EXPECT_TRUE(gameDone);
}

TEST_F(RoutineTest, WaitForSecondsEndsOnTheFrameItsTimeIsReached) {
    std::uint64_t doneFrame = 0;
    auto routine = [](std::uint64_t& frame) -> Routine {
        co_await WaitForSeconds{3.0f};
        frame = Time::FrameCount();
    };
    world.Step(); // frame 1
    host.StartRoutine(routine(doneFrame));
    // 3 s are exactly 150 frames, numbers 2 to 151. A wait that ended one frame late would leave
    // doneFrame at 0.
    world.Step(150);
    EXPECT_EQ(doneFrame, 151u) << "3 s of 0.02 s frames after frame 1";
}

TEST_F(RoutineTest, AwaitedRoutineThatEndsAtOnceContinuesInTheSameFrame) {
    // Still a coroutine when wait is false, because its body contains a co_await; it then ends
    // without ever suspending.
    auto inner = [](std::vector<std::string>& out, bool wait) -> Routine {
        out.push_back("inner");
        if (wait) {
            co_await NextFrame{};
            out.push_back("inner resumed");
        }
    };
    // Captures live in the lambda object and not in the coroutine's frame, so outer has to exist
    // for as long as its routine runs. As a named local it does.
    auto outer = [&](std::vector<std::string>& out) -> Routine {
        co_await inner(out, false);
        co_await inner(out, false);
        out.push_back("outer same frame");
        co_await inner(out, true);
        out.push_back("outer after inner");
    };
    host.StartRoutine(outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner", "outer same frame", "inner"}));
    world.Step();
    // The outer routine goes on in the same step in which the inner one ends, with no extra frame
    // between them.
    EXPECT_EQ(log.back(), "outer after inner");
    EXPECT_EQ(log[log.size() - 2], "inner resumed");
}

TEST_F(RoutineTest, PredicateWaitsAreCheckedFromTheNextFrame) {
    int value = 0;
    bool done = false;
    auto routine = [](int& v, bool& d) -> Routine {
        // The first wait ends when value is 3. The second is first checked in the following frame,
        // at 4, and ends at 5.
        co_await WaitUntil([&v] { return v >= 3; });
        co_await WaitWhile([&v] { return v < 5; });
        d = true;
    };
    host.StartRoutine(routine(value, done));
    // The limit of six frames keeps a wait that never ends from hanging the test.
    for (int frame = 0; frame < 6 && !done; ++frame) {
        ++value;
        world.Step();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 5);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndTheirLocals) {
    int live = 0;
    int ticks = 0;
    auto forever = [](int& l, int& t) -> Routine {
        // Lives in the coroutine's frame. The loop never ends, so its destructor runs only when
        // that frame is destroyed.
        Guard guard(l);
        while (true) {
            ++t;
            co_await NextFrame{};
        }
    };
    host.StartRoutine(forever(live, ticks));
    host.StartRoutine(forever(live, ticks));
    world.Step(3);
    EXPECT_EQ(live, 2);
    Destroy(object);
    world.Step();
    EXPECT_EQ(live, 0);
    // Read after the step, because Destroy acts at the end of the frame and the routines may tick
    // once more before it.
    const int after = ticks;
    world.Step(3);
    EXPECT_EQ(ticks, after);
}

TEST_F(RoutineTest, OwnerDestroyedFromInsideItsOwnRoutine) {
    int live = 0;
    auto suicide = [](GameObject& self, int& l) -> Routine {
        Guard guard(l);
        co_await NextFrame{};
        // The routine is running while its owner dies, and a running coroutine's frame must not be
        // destroyed. The next co_await is the first point where it is suspended and can be freed.
        DestroyImmediate(self);
        co_await NextFrame{}; // never resumed
        ADD_FAILURE() << "resumed after its owner died";
    };
    host.StartRoutine(suicide(object, live));
    world.Step(3);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(world.GetEngine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDestroysALaterOneAndStartsAnotherLeavesEachRunningOncePerFrame) {
    GameObject& victimObject = GameObject::Create("Victim");
    Host& victim = victimObject.AddComponent<Host>();
    Host& other = GameObject::Create("Other").AddComponent<Host>();
    auto ticker = [](std::vector<std::string>& l, const char* name) -> Routine {
        while (true) {
            l.emplace_back(name);
            co_await NextFrame{};
        }
    };
    // Captures the victim, the other host and ticker by reference; they are locals of the test and
    // outlast the steps.
    auto killer = [&](std::vector<std::string>& l) -> Routine {
        co_await NextFrame{};
        l.emplace_back("killer");
        DestroyImmediate(victimObject);
        other.StartRoutine(ticker(l, "started"));
    };
    host.StartRoutine(killer(log));
    victim.StartRoutine(ticker(log, "victim")); // after the killer in the list
    other.StartRoutine(ticker(log, "other"));
    // Starting the tickers has already logged "victim" and "other" once.
    log.clear();
    // The first frame logs killer, started and other; the second and third each log other, then
    // started, as the new routine sits behind the older one.
    world.Step(3);
    // The victim's routine never resumes once destroyed; the new one ran up to its wait when it was
    // started and resumes from the next frame, once a frame like the rest.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "started", "other", "other", "started", "other",
                                             "started"}));
}

TEST_F(RoutineTest, DeactivationDoesNotStopRoutinesButStopAllDoes) {
    int ticks = 0;
    auto counter = [](int& t) -> Routine {
        while (true) {
            ++t;
            co_await NextFrame{};
        }
    };
    host.StartRoutine(counter(ticks));
    object.SetActive(false);
    world.Step(2);
    // One tick came from StartRoutine and two from the frames, although the object is inactive.
    EXPECT_EQ(ticks, 3);
    host.StopAllRoutines();
    world.Step(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    int a = 0;
    int b = 0;
    auto counter = [](int& t) -> Routine {
        while (true) {
            ++t;
            co_await NextFrame{};
        }
    };
    const RoutineId first = host.StartRoutine(counter(a));
    host.StartRoutine(counter(b));
    host.StopRoutine(first);
    world.Step(2);
    // Only the tick from its start, while the routine left running has that one and two more from
    // the frames.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
    // The exception must not escape from Step; its text is looked for in the captured log.
    Testing::LogCapture capture;
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    host.StartRoutine(failing());
    world.Step();
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(world.GetEngine().RunningRoutineCount(), 0u);
}

} // namespace
