/*
 * Plays two levels with the automatic player on a hand-driven clock and compares the lanes it
 * holds under different seeds. LanesChosen builds a whole game host for each call, steps it frame
 * by frame and samples the truck's lane once a run. The test then checks that one seed repeats
 * exactly, that two seeds differ, and that the lane changes between runs.
 */
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "core/StatService.h"
#include "platform/core/Clock.h"
#include "platform/di/Container.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quorvane {
namespace {
namespace fs = std::filesystem;

// Where the automatic player holds the truck a quarter into each of its first two runs (Level1 and
// Level2, open roads where nothing makes it swerve): the lane it chose.
std::vector<float> LanesChosen(std::int32_t seed) {
    const fs::path data = fs::temp_directory_path() / ("quorvane-seed-" + std::to_string(::getpid()));
    // The path depends on the process id alone, so repeated calls share it. Clearing it first
    // keeps progress saved by one call from changing the levels the next one plays.
    fs::remove_all(data);
    fs::create_directories(data);
    CommandLine options;
    options.headless = true;
    options.dataDir = data.string();
    options.seed = seed;
    Platform::ManualClock clock;
    std::vector<float> lanes;
    {
        // The inner scopes set the order of teardown: the player goes before its output is closed,
        // and the host before its data folder is deleted.
        GameHost host(options, clock);
        std::string error;
        EXPECT_TRUE(host.Start(error)) << error;
        FILE* out = std::fopen("/dev/null", "w");
        {
            AutoPlayer player(host.Context(), 2, out);
            bool sampled = false;
            // The cap of 7200 frames ends a run that gets stuck; the missing lane then fails the
            // size checks in the test.
            for (int frame = 0; frame < 60 * 120 && !player.Done(); ++frame) {
                clock.Advance(options.frameTime);
                host.Step();
                if (!player.Frame(error)) {
                    ADD_FAILURE() << error;
                    break;
                }
                Platform::Container* container = host.Context().GetContainer();
                const TruckView* truck =
                    container != nullptr ? container->Resolve<Services::TruckService>().Truck() : nullptr;
                const float progress =
                    container != nullptr ? container->Resolve<Services::StatService>().LevelProgress() : 0.0f;
                // Progress under 0.1 marks a new run and arms the sample again. Readings of 0.05,
                // 0.2, 0.26 and 0.3 give one sample, at 0.26.
                if (truck == nullptr || progress < 0.1f) {
                    sampled = false;
                } else if (!sampled && progress >= 0.25f) {
                    sampled = true;
                    lanes.push_back(truck->RealRoadLane());
                }
            }
        }
        std::fclose(out);
    }
    fs::remove_all(data);
    return lanes;
}

TEST(AutoPlayerSeed, TheSeedPicksTheLaneThePlayerDrivesIn) {
    const std::vector<float> zero = LanesChosen(0);
    const std::vector<float> one = LanesChosen(1);
    ASSERT_EQ(zero.size(), 2u);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(LanesChosen(1), one) << "the same seed, the same choices";
    // A truck settled on its aim sits within a few hundredths of it; choices a tenth apart are seen.
    bool differs = false;
    for (std::size_t run = 0; run < 2; ++run) {
        differs = differs || std::fabs(zero[run] - one[run]) > 0.1f;
    }
    EXPECT_TRUE(differs) << zero[0] << " " << zero[1] << " / " << one[0] << " " << one[1];
    EXPECT_GT(std::fabs(zero[0] - zero[1]) + std::fabs(one[0] - one[1]), 0.1f) << "each run chooses anew";
}

} // namespace
} // namespace Quorvane
