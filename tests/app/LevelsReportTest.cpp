#include "app/LevelsReport.h"

#include "app/LevelRun.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The automatic players over the shipped level list: what the difficulty report measures.

namespace {
using Quorvane::LevelRun;
using Quorvane::LevelsReport;

std::vector<std::string> ShippedLevels() {
    const LevelsReport report({QUORVANE_ASSETS_DIR, 1, 1, {}});
    std::vector<std::string> names;
    std::string error;
    EXPECT_TRUE(report.LevelNames(names, error)) << error;
    return names;
}

// Every level can be won (the steering player does it), and none from the fourth on is won by
// holding still; the first three are the tutorial, which a player who never steers may win.
TEST(LevelsReportTest, TheSteeringPlayerWinsEveryLevelAndTheIdleOneLosesFromTheFourthOn) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 30u);
    const struct {
        LevelRun::Player player;
        std::size_t from; // the first level index it is judged on
        bool wins;
    } players[] = {{LevelRun::Player::Steering, 0, true}, {LevelRun::Player::Idle, 3, false}};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (const auto& p : players) {
            if (i < p.from) {
                continue;
            }
            std::string error;
            const std::optional<LevelRun::Result> run =
                LevelRun::Play(QUORVANE_ASSETS_DIR, levels[i], p.player, 1, error);
            ASSERT_TRUE(run.has_value()) << error;
            EXPECT_EQ(run->won, p.wins)
                << levels[i] << " by the " << LevelRun::PlayerName(p.player)
                << " player: " << (run->won ? "won" : run->loss) << " at " << run->time << " s";
        }
    }
}

// The same seeds give the same report; other seeds give the human-like player other hands.
TEST(LevelsReportTest, TheReportIsTheSameForTheSameSeeds) {
    const auto play = [](std::int32_t firstSeed) {
        const LevelsReport report({QUORVANE_ASSETS_DIR, 3, firstSeed, {"Level5", "Level18"}});
        std::vector<LevelsReport::Level> levels(2);
        std::string error;
        EXPECT_TRUE(report.PlayLevel("Level5", levels[0], error)) << error;
        EXPECT_TRUE(report.PlayLevel("Level18", levels[1], error)) << error;
        std::vector<float> times;
        for (const LevelsReport::Level& level : levels) {
            for (const LevelRun::Result& run : level.human) {
                times.push_back(run.time);
            }
        }
        return std::make_pair(report.Markdown(levels), times);
    };
    const auto first = play(1);
    EXPECT_EQ(play(1), first);
    EXPECT_NE(play(4).second, first.second) << "seeds 4 to 6 play other runs than 1 to 3";
    EXPECT_NE(first.first.find("| Level18 | win "), std::string::npos) << first.first;
}

TEST(LevelsReportTest, ALevelNotInTheBuildListIsRefusedByName) {
    const Testing::CommandResult result = Testing::RunQuorvane("levels-report --only Level5 NoSuchLevel");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("'NoSuchLevel' is not a level of build.json"), std::string::npos)
        << result.output;
}

} // namespace
