/*
 * Brings a fresh headless game up to driving speed, optionally surrounds the truck with zombies,
 * and reports time and allocations per frame over a fixed stretch of play. Each benchmark
 * iteration builds its own host and manual clock, starts the level, waits for the truck, spawns,
 * warms up and only then measures. The totals add up across iterations and become averages at the
 * end.
 */
#include "AllocationCounter.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "core/GameContext.h"
#include "core/GameViewModel.h"
#include "core/MainSceneLauncher.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/di/Container.h"
#include "platform/di/ITemplateFactory.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>

namespace {
using namespace Quorvane;

constexpr int WarmUpFrames = 180; // the spawned horde spreads over its sections
constexpr int MeasuredFrames = 60;

// A busy frame of the first level: the truck at its cruising speed with 80 zombies in the horde
// across its sections and 40 standing along the road ahead (none near enough to join while
// measured). range(0) = 0 plays the same frames without any zombie, for the horde's share.
void BM_BusyHordeFrame(benchmark::State& state) {
    const bool withHorde = state.range(0) != 0;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-horde-bench";
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    double wall = 0.0;
    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    int members = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An emptied data directory keeps one iteration's saved state from reaching the next.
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
        MainSceneLauncher::SetActiveForTests(false);
        Platform::Container& container = *host.Context().GetContainer();
        auto& trucks = container.Resolve<Services::TruckService>();
        auto& horde = container.Resolve<Services::HordeService>();
        auto& settings = container.Resolve<Services::HordeService::Settings>();
        container.Resolve<GameViewModel>().StartCurrentLevel();
        // The clock moves by one fixed frame time before the host steps, so simulated time does
        // not depend on how long a frame took to compute.
        auto step = [&] {
            clock.Advance(options.frameTime);
            host.Step();
        };
        // The null test comes first so that the speed is asked only once a truck exists. The 600
        // frame cap ends the wait even if the truck never reaches 18.
        for (int i = 0; i < 600 && (trucks.Truck() == nullptr || trucks.Velocity() < 18.0f); ++i) {
            step();
        }
        if (withHorde) {
            const Platform::Vector3 at = trucks.TruckPosition();
            auto& factory = container.Resolve<Platform::ITemplateFactory<ZombieView>>();
            // Standing by the truck, they join as a standing zombie does: animated and running.
            for (int i = 0; i < 80; ++i) {
                // Joiner 0 stands at x -4 and 2 behind the truck, joiner 79 at x 3 and 9.9 behind.
                // Only z follows the truck; x is a world position.
                ZombieView& joiner = factory.Create(*settings.Template());
                joiner.GetTransform().SetPosition(Platform::Vector3(
                    static_cast<float>(i % 9) - 4.0f, 0.0f, at.z - 2.0f - 0.1f * static_cast<float>(i)));
            }
            for (int i = 0; i < 40; ++i) {
                // They alternate between the two sides, 7 apart, from 80 ahead of the truck to 353
                // ahead for the last one.
                ZombieView& standing = factory.Create(*settings.Template());
                standing.GetTransform().SetPosition(Platform::Vector3(
                    i % 2 == 0 ? -4.5f : 4.5f, 0.0f, at.z + 80.0f + 7.0f * static_cast<float>(i)));
            }
        }
        for (int i = 0; i < WarmUpFrames; ++i) {
            step();
        }
        // Counted after the warm-up, so this is the horde's size as measuring begins; the reported
        // value is the last iteration's.
        members = horde.Count();
        state.ResumeTiming();

        const std::uint64_t before = Bench::AllocationCount();
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < MeasuredFrames; ++i) {
            step();
        }
        // The host is destroyed at the end of the loop body with the library's timer running, so
        // the per-frame figure uses this separate sum, which holds nothing but the measured
        // frames.
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        allocations += Bench::AllocationCount() - before;
        frames += MeasuredFrames;
    }
    Platform::Log::SetSink({});
    state.counters["ms_per_frame"] = wall * 1000.0 / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["horde_members"] = members;
}
BENCHMARK(BM_BusyHordeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
