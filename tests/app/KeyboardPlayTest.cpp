#include "platform/sdk/TempFolder.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Testing::RunQuorvane;

std::string Results(const std::string& output) {
    std::string results;
    for (std::size_t at = output.find("\"result\":"); at != std::string::npos;
         at = output.find("\"result\":", at + 1)) {
        results += output.substr(at + 10, output.find('"', at + 10) - at - 10) + " ";
    }
    return results;
}

// Level 4 puts a traffic car and a gap in the lane the truck starts in: a player who never steers
// falls; one who steers with Left and Right alone, and presses Enter on the screens, wins.
TEST(KeyboardPlayTest, TheAutomaticPlayerWinsALevelWithTheKeysAlone) {
    Testing::TempFolder idleData;
    const Testing::CommandResult idle = RunQuorvane(
        "--headless --autoplay=idle --level Level4 --seed 1 --data-dir " + idleData.Path().string(), false);
    ASSERT_EQ(idle.exitCode, 0) << idle.output;
    ASSERT_EQ(Results(idle.output), "lose ") << "the level needs steering: " << idle.output;

    Testing::TempFolder keysData;
    const Testing::CommandResult keys =
        RunQuorvane("--headless --autoplay=keys --levels 2 --level Level4 --seed 1 "
                    "--data-dir " +
                        keysData.Path().string(),
                    false);
    EXPECT_EQ(keys.exitCode, 0) << keys.output;
    EXPECT_EQ(Results(keys.output), "win win ")
        << "Enter on the win screen started the next level: " << keys.output;
}

} // namespace
