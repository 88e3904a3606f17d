/*
 * Tests the command base classes and then the lose command in a running level. Three small command
 * classes note their calls in a shared Trace, so a test can compare the whole call order with an
 * expected list and turn permission off through the same object. The lose tests build on FlowTest:
 * a level is started and run to the end of its start sequence, the truck gets a gear, and the
 * command is fired through its factory. World time is then stepped by hand, which lets the tests
 * look at the state before, during and after the death delay.
 */
#include "core/BaseCommand.h"
#include "core/BaseCommandExtensions.h"
#include "game/flow/FlowWorld.h"
#include "platform/core/Time.h"
#include "support/FieldSetter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
using FlowTesting::FlowTest;
using Quorvane::Services::FailReason;
using GearsMode = Quorvane::TruckView::GearsModeType;
using Strings = std::vector<std::string>;

// What the base classes call, for commands that may refuse.
struct Trace {
    bool allow = true;
    std::vector<std::string> calls;
};

// Leaves its permission checks out of the trace, so a refused run shows as no entry at all.
class Plain final : public Quorvane::Commands::BaseCommand<> {
public:
    explicit Plain(Trace& trace) : _trace(trace) {}

protected:
    bool OnCanExecute() override { return _trace.allow; }
    void OnExecute() override { _trace.calls.push_back("run"); }

private:
    Trace& _trace;
};

class WithReason final : public Quorvane::Commands::BaseCommand<FailReason> {
public:
    explicit WithReason(Trace& trace) : _trace(trace) {}

protected:
    // The expected traces show this default as 2 and Slow as 3, since the reason is logged through
    // a cast to int.
    FailReason DefaultParameter() const override { return FailReason::Fall; }
    bool OnCanExecute(FailReason reason) override {
        _trace.calls.push_back("can " + std::to_string(static_cast<int>(reason)));
        return _trace.allow;
    }
    void OnExecute(FailReason reason) override {
        _trace.calls.push_back("run " + std::to_string(static_cast<int>(reason)));
    }

private:
    Trace& _trace;
};

// Overrides neither DefaultParameter nor OnCanExecute, so it shows what the base class supplies
// for both; _trace.allow has no effect on it.
class WithTwo final : public Quorvane::Commands::BaseCommand<bool, int> {
public:
    explicit WithTwo(Trace& trace) : _trace(trace) {}

protected:
    void OnExecute(bool flag, int value) override {
        _trace.calls.push_back(std::string("run ") + (flag ? "true " : "false ") + std::to_string(value));
    }

private:
    Trace& _trace;
};

TEST(BaseCommandTest, ExecuteRunsOnlyWhatCanExecuteAllows) {
    Trace trace;
    Plain plain(trace);
    plain.Execute();
    trace.allow = false;
    EXPECT_FALSE(plain.CanExecute());
    plain.Execute();
    EXPECT_EQ(trace.calls, Strings{"run"});
}

// A call through ICommand<> passes no reason, so the default Fall is used. The expected trace then
// has two checks before the run, while a call with an explicit reason has one.
TEST(BaseCommandTest, WithoutParametersACommandRunsWithItsDefaultsCheckedTwice) {
    Trace trace;
    WithReason command(trace);
    Quorvane::Commands::ICommand<>& plain = command;
    plain.Execute();
    EXPECT_EQ(trace.calls, (Strings{"can 2", "can 2", "run 2"}));
    trace.calls.clear();
    command.Execute(FailReason::Slow);
    EXPECT_EQ(trace.calls, (Strings{"can 3", "run 3"}));
    trace.calls.clear();
    // A refusal ends the parameterless path at its first check, so "can 2" appears once here
    // instead of twice.
    trace.allow = false;
    plain.Execute();
    command.Execute(FailReason::Slow);
    EXPECT_EQ(trace.calls, (Strings{"can 2", "can 3"}));

    // The trace is not cleared and allow is still false: the two refused checks stay at the front
    // of the expected list, and WithTwo runs regardless. Its parameterless run gets false and 0.
    WithTwo two(trace);
    static_cast<Quorvane::Commands::ICommand<>&>(two).Execute();
    two.Execute(true, 7);
    EXPECT_EQ(trace.calls, (Strings{"can 2", "can 3", "run false 0", "run true 7"}));
}

TEST_F(FlowTest, EveryRequestMakesAFreshCommand) {
    auto& factory = container.Resolve<Platform::IFactory<Quorvane::Commands::LoseCommand>>();
    const std::unique_ptr<Quorvane::Commands::LoseCommand> first = factory.Create();
    const std::unique_ptr<Quorvane::Commands::LoseCommand> second = factory.Create();
    // Both commands are still alive here, so equal addresses could only mean one shared object.
    EXPECT_NE(first.get(), second.get());
}

class LoseCommandTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The tests below count on this one second: stepping 1.1 s covers it, 0.5 s does not.
        ASSERT_TRUE(Testing::SetField(truckSettings, "_deathDelay", 1.0f));
        game->StartCurrentLevel();
        ASSERT_TRUE(StepUntilStarted());
        ASSERT_NE(&Truck(), nullptr);
        Truck().SetGears(GearsMode::Gears2);
    }

    // The fixture keeps no command after this call, so what happens after the delay cannot lean on
    // the test holding one.
    void Lose(FailReason reason) {
        Quorvane::Commands::BaseCommandExtensions::Execute(
            container.Resolve<Platform::IFactory<Quorvane::Commands::LoseCommand>>(), reason);
    }
    Platform::GameObject& LoseObject() { return Truck().GetTransform().Find("Smoke")->GetGameObject(); }
};

TEST_F(LoseCommandTest, TheTruckBrakesAtOnceAndOnlyACrashShowsTheLoseObjects) {
    const struct {
        FailReason reason;
        bool loseObjects;
    } cases[] = {{FailReason::Slow, false}, {FailReason::Collision, true}};
    for (const auto& c : cases) {
        const int lossesBefore = losses;
        game->StartCurrentLevel(); // a run is lost once
        ASSERT_TRUE(StepUntilStarted());
        // Puts the truck back in a driving gear, so that Brake below shows the work of the
        // command.
        Truck().SetGears(GearsMode::Gears2);
        Lose(c.reason);
        EXPECT_EQ(Truck().TargetGears(), GearsMode::Brake);
        EXPECT_EQ(LoseObject().ActiveSelf(), c.loseObjects) << static_cast<int>(c.reason);
        EXPECT_EQ(rig.controller->Data().TargetData(), &cameraSettings.Death());
        EXPECT_EQ(losses, lossesBefore) << "the loss is recorded only after the death delay";
        // Outlasts the 1.0 s delay, so this loss is counted before the next case reads
        // lossesBefore.
        world.RunFor(1.1f);
    }
    EXPECT_EQ(losses, 2);
}

TEST_F(LoseCommandTest, TheLossIsRecordedAfterTheDeathDelayInGameTimeAPauseIncluded) {
    const double start = Platform::Time::TimeAsDouble();
    // Real time runs on through the pause: 0.5 s before it, 3.0 s in it and the 0.5 s of delay
    // still left give the 4.0 s expected below, while game time shows only 1.0 s.
    const float realStart = Platform::Time::RealtimeSinceStartup();
    Lose(FailReason::Collision);
    world.RunFor(0.5f);
    pause->Pause();
    ASSERT_TRUE(pause->IsPaused());
    world.RunFor(3.0f);
    EXPECT_EQ(losses, 0) << "the delay stands still in a pause";
    EXPECT_EQ(Count("level_failed"), 0u);
    pause->Resume();

    ASSERT_TRUE(world.StepUntil([this] { return losses > 0; }, 100));
    const double gameTime = Platform::Time::TimeAsDouble() - start;
    EXPECT_GE(gameTime, 1.0 - 1e-4);
    EXPECT_LT(gameTime, 1.0 + 2 * world.FrameTime());
    EXPECT_GE(Platform::Time::RealtimeSinceStartup() - realStart, 4.0f);
    EXPECT_EQ(Count("level_failed"), 1u);
    // The "extra" entry is itself a string of JSON text, so the reason is looked for as a
    // substring.
    EXPECT_NE(Last("level_failed").at("extra").get<std::string>().find(R"("fail_reason":"Collision")"),
              std::string::npos);
    world.RunFor(2.0f);
    EXPECT_EQ(losses, 1);
}

TEST_F(LoseCommandTest, TheDelayedLossOutlivesTheCommandButNotTheCameraService) {
    Lose(FailReason::Fall);
    // The service goes while the whole delay is still to run; no loss in twice that time shows
    // that the wait ends with it.
    Platform::DestroyImmediate(*camera);
    world.RunFor(2.0f);
    EXPECT_EQ(losses, 0);
}

} // namespace
