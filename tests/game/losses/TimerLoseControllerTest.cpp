/*
 * Plays a level through the flow fixture and checks a countdown that turns the run into a loss
 * when its time is up. The countdown component is added to the scene and arms the shared timer on
 * its first frame; the truck's gears then show when the lose command ran, and the loss and win
 * counts show how the run ended. One flow test lets the time run out, the other finishes first.
 * The last test needs no level and only creates the component by name from a registry.
 */
#include "core/TimerLoseController.h"

#include "core/CoreComponents.h"
#include "core/TimerService.h"
#include "game/flow/FlowWorld.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "support/FieldSetter.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
using FlowTesting::FlowTest;
using Platform::GameObject;
using Quorvane::Services::FailReason;
using Quorvane::Services::TimerService;
using Testing::SetField;
using GearsMode = Quorvane::TruckView::GearsModeType;

constexpr float DeathDelay = 1.0f;

class TimerLoseTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Set before the level starts, so the gap between the lose command and the counted loss is
        // the 1 s the waits below rely on.
        ASSERT_TRUE(SetField(truckSettings, "_deathDelay", DeathDelay));
        game->StartCurrentLevel();
        ASSERT_TRUE(StepUntilStarted());
        ASSERT_TRUE(StepUntilReady());
        // A gear other than Brake, so LoseCommandRan starts out false and turns true only on a
        // later change.
        Truck().SetGears(GearsMode::Gears2);
    }

    // A countdown placed in the level, injected as the level load does; `seconds` < 0 keeps the default.
    Quorvane::TimerLoseController& AddCountdown(float seconds = -1.0f) {
        GameObject& object = GameObject::Create("Countdown", Truck().GetGameObject().GetScene());
        // Inactive until the time is set and the dependencies are injected, so activation finds
        // the component complete.
        object.SetActive(false);
        auto& countdown = object.AddComponent<Quorvane::TimerLoseController>();
        if (seconds >= 0.0f) {
            EXPECT_TRUE(SetField(countdown, "_time", seconds));
        }
        container.InjectGameObject(object);
        object.SetActive(true);
        return countdown;
    }
    bool LoseCommandRan() { return Truck().TargetGears() == GearsMode::Brake; }
    bool LoseObjectsOn() { return Truck().GetTransform().Find("Smoke")->GetGameObject().ActiveSelf(); }
};

TEST_F(TimerLoseTest, ThirtyFiveSecondsOfGameTimeLaterTheRunIsLostAsSlowOnce) {
    AddCountdown();
    EXPECT_FALSE(timer.Active()) << "armed on its first frame, not when placed";
    const double start = Platform::Time::TimeAsDouble();
    world.Step();
    EXPECT_TRUE(timer.Active());
    // The step that arms the timer already takes its own frame off the 35 s.
    EXPECT_EQ(timer.TimeLeft(),
              TimerService::FromSeconds(35.0f) - TimerService::FromSeconds(world.FrameTime()));

    world.RunFor(10.0f);
    const float realPaused = Platform::Time::RealtimeSinceStartup();
    pause->Pause();
    ASSERT_TRUE(pause->IsPaused());
    // If the countdown ran on while the game clock stood still, these 5 s would make the loss come
    // too early for the lower bound below.
    world.RunFor(5.0f);
    EXPECT_GE(Platform::Time::RealtimeSinceStartup() - realPaused, 5.0f);
    pause->Resume();

    ASSERT_TRUE(world.StepUntil([this] { return LoseCommandRan(); }, 2000));
    const double seconds = Platform::Time::TimeAsDouble() - start;
    EXPECT_GE(seconds, 35.0 - 1e-3);
    EXPECT_LT(seconds, 35.0 + 2 * world.FrameTime());
    EXPECT_FALSE(timer.Active());
    EXPECT_FALSE(LoseObjectsOn()) << "too slow is no crash";
    EXPECT_EQ(losses, 0);

    world.RunFor(DeathDelay + 0.1f);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(game->LastFailReason(), FailReason::Slow);
    EXPECT_NE(Last("level_failed").at("extra").get<std::string>().find(R"("fail_reason":"Slow")"),
              std::string::npos);

    // It keeps counting below zero, disarmed, and never loses again.
    const TimerService::Duration left = timer.TimeLeft();
    world.RunFor(5.0f);
    EXPECT_LT(timer.TimeLeft(), left);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(Count("level_failed"), 1u);
}

TEST_F(TimerLoseTest, AFinishBeforeTheTimeRunsOutStopsTheCountdown) {
    AddCountdown(2.0f);
    world.RunFor(1.0f);
    ASSERT_TRUE(timer.Active());
    MoveTruck(FlowTesting::FinishZ);
    ASSERT_TRUE(world.StepUntil([this] { return Finish() != nullptr && Finish()->TruckTriggered(); }, 5));
    EXPECT_FALSE(timer.Active());
    ASSERT_TRUE(world.StepUntil([this] { return wins > 0; }, 400));
    // The 1 s before the finish and these 3 s outlast the 2 s countdown, so one still running
    // would have lost by now.
    world.RunFor(3.0f);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(Count("level_failed"), 0u);
}

TEST(TimerLoseControllerRegistrationTest, LevelFilesCanPlaceIt) {
    Platform::ComponentRegistry registry;
    Quorvane::RegisterCoreComponents(registry);
    const std::unique_ptr<Platform::Component> made = registry.Create("TimerLoseController");
    EXPECT_NE(dynamic_cast<Quorvane::TimerLoseController*>(made.get()), nullptr);
}

} // namespace
