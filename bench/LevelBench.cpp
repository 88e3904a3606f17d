#include "AllocationCounter.h"
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/LevelsService.h"
#include "core/MainSceneLauncher.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "road/RoadPathController.h"
#include "road/RoadPathService.h"
#include "truck/TruckService.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
using namespace Quorvane;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// One whole level, headless, from the start press to the win with the steering automatic player:
// how much faster than real time the game runs with the player and without it (the game's own
// step), what the player costs a frame, and what a steady driving frame allocates. range(0) is
// the level.
void BM_WholeLevelHeadless(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-level-bench";
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    double simulated = 0.0;
    double wall = 0.0;
    double stepWall = 0.0;
    double playerWall = 0.0;
    std::uint64_t steadyAllocations = 0;
    std::uint64_t steadyFrames = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        CommandLine options;
        options.headless = true;
        options.dataDir = data.string();
        options.level = "Level" + std::to_string(state.range(0));
        Platform::ManualClock clock;
        GameHost host(options, clock);
        std::string error;
        if (!host.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::FILE* sink = std::fopen("/dev/null", "w");
        AutoPlayer player(host.Context(), 1, sink);
        const auto begin = Clock::now();
        int frame = 0;
        for (; !player.Done() && frame < 60 * 600; ++frame) {
            // The truck is under way from about frame 100 to the finish after frame 1,100.
            const bool steady = frame >= 400 && frame < 1000;
            const std::uint64_t before = Bench::AllocationCount();
            clock.Advance(options.frameTime);
            const auto stepBegin = Clock::now();
            host.Step();
            const auto stepEnd = Clock::now();
            if (!player.Frame(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            stepWall += Seconds(stepEnd - stepBegin);
            playerWall += Seconds(Clock::now() - stepEnd);
            if (steady) {
                steadyAllocations += Bench::AllocationCount() - before;
                ++steadyFrames;
            }
        }
        wall += Seconds(Clock::now() - begin);
        simulated += frame * static_cast<double>(options.frameTime);
        frames += static_cast<std::uint64_t>(frame);
        std::fclose(sink);
    }
    Platform::Log::SetSink({});
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["step_only_sim_s_per_wall_s"] = simulated / stepWall;
    state.counters["player_us_per_frame"] = playerWall * 1e6 / static_cast<double>(frames);
    state.counters["allocs_per_steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
}
BENCHMARK(BM_WholeLevelHeadless)->Arg(1)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading a level once the main scene is up: from the start of the level to the end of the frame
// in which its truck is on the road (the scene read and built, every object awake). range(0) is
// the level; the road's length and the number of objects show how loading grows with the level.
void BM_LevelLoad(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-load-bench";
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    double wall = 0.0;
    int loads = 0;
    float roadLength = 0.0f;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        CommandLine options;
        options.headless = true;
        options.dataDir = data.string();
        Platform::ManualClock clock;
        GameHost host(options, clock);
        std::string error;
        if (!host.Start(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        MainSceneLauncher::SetActiveForTests(false);
        Platform::Container& container = *host.Context().GetContainer();
        auto& trucks = container.Resolve<Services::TruckService>();
        container.Resolve<Services::LevelsService>().SetCurrentLevel(static_cast<int>(state.range(0)) - 1);
        const std::size_t before = host.GetEngine().ObjectCount();
        state.ResumeTiming();
        const auto begin = Clock::now();
        container.Resolve<GameViewModel>().StartCurrentLevel();
        for (int frame = 0; frame < 600 && trucks.Truck() == nullptr; ++frame) {
            clock.Advance(options.frameTime);
            host.Step();
        }
        wall += Seconds(Clock::now() - begin);
        ++loads;
        state.PauseTiming();
        if (trucks.Truck() == nullptr) {
            state.SkipWithError("the level's truck never appeared");
            break;
        }
        const RoadPathController* path = container.Resolve<Services::RoadPathService>().PathController();
        roadLength = path != nullptr ? path->Distance() : 0.0f;
        objects = host.GetEngine().ObjectCount() - before;
        state.ResumeTiming();
    }
    Platform::Log::SetSink({});
    state.counters["load_ms"] = loads > 0 ? wall * 1000.0 / loads : 0.0;
    state.counters["road_m"] = roadLength;
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LevelLoad)->ArgName("level")->DenseRange(1, 30)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
