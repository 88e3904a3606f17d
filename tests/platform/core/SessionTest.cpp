/*
 * Checks that one engine at a time owns the static clock and random state, and that this state is
 * reset between engines. Each TestWorld brings an engine that lives as long as its scope, so the
 * tests open and close scopes and read Time and Random inside, between and after them. The last
 * test covers the check macro, which ends the process.
 */
#include "platform/core/Check.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {
using namespace Platform;

TEST(SessionTest, ASecondEngineIsRefusedAndTheFirstKeepsItsClock) {
    Testing::TestWorld world;
    world.Step(50);
    // Read before the attempt and compared exactly afterwards, so a refused engine that reset or
    // advanced the clock would be noticed.
    const double time = Time::TimeAsDouble();
    try {
        Testing::TestWorld second;
        FAIL() << "a second engine was created";
    } catch (const std::logic_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("A second Platform::Engine was created while one is alive"),
                  std::string::npos);
        EXPECT_NE(message.find("destroy the first"), std::string::npos) << message;
    }
    EXPECT_EQ(Time::FrameCount(), 50u);
    EXPECT_DOUBLE_EQ(Time::TimeAsDouble(), time);
    EXPECT_EQ(&Engine::Current(), &world.GetEngine());
    world.Step();
    EXPECT_EQ(Time::FrameCount(), 51u);
}

TEST(SessionTest, EachEngineStartsACleanSessionAndEndsItClean) {
    std::uint32_t firstDraw = 0;
    {
        Testing::TestWorld world;
        firstDraw = Random::NextUInt();
        world.Step(10);
        Time::SetTimeScale(0.25f);
        Random::InitState(99);
    }
    EXPECT_EQ(Time::FrameCount(), 0u) << "ended clean";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Changed while no world is alive, so the 1.0 expected below must come from the start of the
    // second engine, not from the end of the first.
    Time::SetTimeScale(0.5f);
    Testing::TestWorld world;
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "started clean";
    EXPECT_EQ(Random::NextUInt(), firstDraw) << "the generator starts from seed 0 again";
}

TEST(SessionDeathTest, AFailedEngineCheckAbortsWithWhereAndWhyInEveryBuild) {
    // The ci preset is a Release build: the check is not compiled out there.
    EXPECT_DEATH(PLATFORM_CHECK(1 + 1 == 3, "arithmetic broke"),
                 "SessionTest\\.cpp:[0-9]+: engine check failed: arithmetic broke \\(1 \\+ 1 == 3\\)");
}

} // namespace
