#include "AllocationCounter.h"
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {
using namespace Quorvane;

// One whole level, headless, from the start press to the win: how much faster than real time the
// game runs, and what a steady driving frame allocates.
void BM_WholeLevelHeadless(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-level-bench";
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    double simulated = 0.0;
    double wall = 0.0;
    std::uint64_t steadyAllocations = 0;
    std::uint64_t steadyFrames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        CommandLine options;
        options.headless = true;
        options.dataDir = data.string();
        Platform::ManualClock clock;
        GameHost host(options, clock);
        std::string error;
        if (!host.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::FILE* sink = std::fopen("/dev/null", "w");
        AutoPlayer player(host.Context(), 1, sink);
        const auto begin = std::chrono::steady_clock::now();
        int frame = 0;
        for (; !player.Done() && frame < 60 * 600; ++frame) {
            // The truck is under way from about frame 100 to the finish at about frame 1300.
            const bool steady = frame >= 400 && frame < 1000;
            const std::uint64_t before = Bench::AllocationCount();
            clock.Advance(1.0 / 60.0);
            host.Step();
            if (!player.Frame(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            if (steady) {
                steadyAllocations += Bench::AllocationCount() - before;
                ++steadyFrames;
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += frame / 60.0;
        std::fclose(sink);
    }
    Platform::Log::SetSink({});
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["allocs_per_steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
