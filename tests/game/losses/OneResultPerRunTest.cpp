/*
 * Plays runs in which several endings compete and checks that each run yields one result and
 * leaves the next run alone. Each FlowCase holds a function that drives the fixture, the results
 * expected from the analytics events and the number of lose and win screens. The shared test body
 * plays the case, waits until all delays are over, compares, then makes sure a new run is under
 * way and waits just as long again. A last test sends a loss with the id of an earlier run.
 */
#include "core/BaseCommandExtensions.h"
#include "core/LoseCommand.h"
#include "core/TruckExplodeCommand.h"
#include "game/losses/LossWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {
using LossTesting::FailReason;
using LossTesting::LossTest;
using Platform::Vector3;
using RunState = Quorvane::GameViewModel::RunState;
using Strings = std::vector<std::string>;

// The cases are plain lambdas outside the class hierarchy, so the protected members they use are
// made public here by using declarations.
class OneResultTest : public LossTest {
public:
    // For the cases' steps.
    using LossTest::Count;
    using LossTest::Equip;
    using LossTest::Exploded;
    using LossTest::game;
    using LossTest::MoveTruck;
    using LossTest::StepUntilStarted;
    using LossTest::world;

    // Takes effect at the next world step, when the height checks look at the truck.
    void Drop(float height) {
        Vector3 position = Truck().GetTransform().Position();
        position.y = height;
        Truck().GetTransform().SetPosition(position);
    }
    // Runs the lose command through its factory from the container. Its loss is recorded only
    // after the death delay, so a case can do something else in between.
    void Lose(FailReason reason) {
        Quorvane::Commands::BaseCommandExtensions::Execute(
            container.Resolve<Platform::IFactory<Quorvane::Commands::LoseCommand>>(), reason);
    }
    // Each call makes its own barrier, with an impulse that just reaches the threshold. The base
    // class's Hit is named in full because this method hides it.
    void Hit() { Send(*kit.collisionDeath, LossTest::Hit(Obstacle("Barrier", "Instakill"), DeathImpulse)); }

    // The result events since the last level start: "level_failed Fall", "level_completed".
    Strings Results() const {
        Strings results;
        // The events cover the whole test, so every level start empties the list and only the
        // latest run's results remain.
        for (const Platform::Json& event : Events()) {
            const std::string call = event.at("call").get<std::string>();
            if (call == "level_started") {
                results.clear();
            } else if (call == "level_failed") {
                std::string error;
                const auto extra = Platform::JsonParse(event.at("extra").get<std::string>(), error);
                // If the extra data cannot be parsed, the parse error takes the place of the
                // reason and shows up in the failed comparison.
                results.push_back(call + " " + (extra ? extra->at("fail_reason").get<std::string>() : error));
            } else if (call == "level_completed") {
                results.push_back(call);
            }
        }
        return results;
    }
};

// What a run goes through, the one result it ends in, and the screens shown for it.
struct FlowCase {
    // Also serves as the test name's suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // May leave the run decided but its delays still pending; the test body waits them out.
    std::function<void(OneResultTest&)> play;
    // Compared in order with Results(), so an entry is the event name, followed by the fail reason
    // for a loss.
    Strings results;
    int loseScreens;
    int winScreens;

    // Lets GoogleTest print the case's name instead of the raw bytes of the struct.
    friend void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }
};

class OneResultPerRunTest : public OneResultTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(OneResultPerRunTest, ARunEndsInOneResultAndTheNextRunIsUntouched) {
    const FlowCase& c = GetParam();
    // Taken before the case plays, because a case may start a new run itself.
    const Quorvane::GameViewModel::RunId played = game->CurrentRun();
    c.play(*this);
    // Long past every delay that the run started: the lose command's, the explosion's, the finish's.
    world.RunFor(4 * DeathDelay + 4.0f);
    EXPECT_EQ(Results(), c.results);
    EXPECT_EQ(losses, c.loseScreens);
    EXPECT_EQ(wins, c.winScreens);

    // The next run starts at once (a retry) and drives on untouched by anything of the last one.
    if (game->CurrentRunState() != RunState::Playing) {
        // A case that has already retried is in its next run here and must not be restarted, or a
        // late result of the old run could be missed.
        Respawn();
    }
    // 4 * 1.5 + 4 = 10 s, as long as the first wait, so a leftover delay would have time to fire
    // in this run.
    world.RunFor(4 * DeathDelay + 4.0f);
    EXPECT_GT(game->CurrentRun(), played);
    EXPECT_EQ(game->CurrentRunState(), RunState::Playing);
    EXPECT_EQ(Results(), Strings{}) << "nothing reached the next run";
    // These counters run over the whole test, so unchanged values mean that no screen was added
    // during the second wait.
    EXPECT_EQ(losses, c.loseScreens);
    EXPECT_EQ(wins, c.winScreens);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Flow, OneResultPerRunTest,
                         ::testing::Values(FlowCase{"FallThenDeepFall",
                                                    [](OneResultTest& flow) {
                                                        // Below the fall limit of 5 but above the explosion
                                                        // height of -20, so only the fall check reacts.
                                                        flow.Drop(-6.0f);
                                                        flow.world.Step();
                                                        // A third of the 1.5 s death delay, so the Fall loss
                                                        // is still pending when the truck drops further.
                                                        flow.world.RunFor(0.5f);
                                                        flow.Drop(-21.0f);
                                                        flow.world.Step();
                                                        EXPECT_TRUE(flow.Exploded())
                                                            << "the deep fall still blows the wreck up";
                                                    },
                                                    {"level_failed Fall"},
                                                    1,
                                                    0},
                                           FlowCase{"TwoBarriersInOneStep",
                                                    [](OneResultTest& flow) {
                                                        // No world step lies between the two hits, so the
                                                        // second arrives before any delay of the first has
                                                        // moved on.
                                                        flow.Hit();
                                                        flow.Hit();
                                                    },
                                                    {"level_failed Collision"},
                                                    1,
                                                    0},
                                           FlowCase{"ABarrierWhileFalling",
                                                    [](OneResultTest& flow) {
                                                        flow.Drop(-6.0f);
                                                        flow.world.Step();
                                                        // The pending fall is due after one death delay and
                                                        // the explosion's loss after two, so Fall is the
                                                        // result.
                                                        flow.Hit();
                                                    },
                                                    {"level_failed Fall"},
                                                    1,
                                                    0},
                                           // The loss was decided: it counts (sent before the new start's
                                           // level_started), but its screen would cover the new run.
                                           FlowCase{"ARetryBeforeTheLossDelayEnds",
                                                    [](OneResultTest& flow) {
                                                        // Starts the delay of 1.5 s; the retry comes after
                                                        // 0.5 s, with the loss decided but its screen not
                                                        // yet shown.
                                                        flow.Lose(FailReason::Collision);
                                                        flow.world.RunFor(0.5f);
                                                        flow.game->StartCurrentLevel();
                                                        EXPECT_EQ(flow.Results(), Strings{})
                                                            << "the new start cleared the list";
                                                        // Counts over the whole test, unlike Results(), so
                                                        // the loss of the abandoned run is still found.
                                                        EXPECT_EQ(flow.Count("level_failed"), 1u);
                                                        ASSERT_TRUE(flow.StepUntilStarted());
                                                        // The kit still points at the old run's truck; the
                                                        // new one needs its own components before the test
                                                        // goes on.
                                                        flow.Equip();
                                                    },
                                                    {},
                                                    0,
                                                    0},
                                           FlowCase{"ALoseAfterAWin",
                                                    [](OneResultTest& flow) {
                                                        // The win is decided first, so a delayed loss, a
                                                        // direct loss and a second win must all be ignored.
                                                        flow.game->SetWin();
                                                        flow.Lose(FailReason::Fall);
                                                        flow.game->SetLose(FailReason::Slow);
                                                        flow.game->SetWin();
                                                    },
                                                    {"level_completed"},
                                                    0,
                                                    1},
                                           FlowCase{"TheFinishAfterALoss",
                                                    [](OneResultTest& flow) {
                                                        flow.Lose(FailReason::Slow);
                                                        // The truck reaches the finish while the loss is
                                                        // still waiting for its delay, and must not turn it
                                                        // into a win.
                                                        flow.MoveTruck(FlowTesting::FinishZ);
                                                    },
                                                    {"level_failed Slow"},
                                                    1,
                                                    0}),
                         [](const ::testing::TestParamInfo<FlowCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(OneResultTest, ARequestForAnEarlierRunIsDroppedWithADebugLine) {
    // Has to be read before the respawn, which moves the game on to a new run id.
    const Quorvane::GameViewModel::RunId first = game->CurrentRun();
    Respawn();
    game->SetLose(first, FailReason::Fall);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(Count("level_failed"), 0u);
    EXPECT_TRUE(log.Contains("A loss (Fall) for run " + std::to_string(first) + " dropped"));
    // Exactly one debug line in the whole log, so neither level start may write one.
    EXPECT_EQ(log.Count(Platform::LogLevel::Debug), 1u);
    EXPECT_EQ(game->CurrentRunState(), RunState::Playing);
}

} // namespace
