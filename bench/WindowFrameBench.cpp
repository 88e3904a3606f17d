// clang-format off
#include <epoxy/gl.h>
// clang-format on

#include "AllocationCounter.h"
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/GlWindow.h"
#include "app/WindowGraphics.h"
#include "core/GameContext.h"
#include "core/StatService.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {
using namespace Quorvane;

// One frame of a level in the middle of its run, in a 720 x 1280 window: the engine's frame, the
// world and the UI drawn, and the GL work finished (as a swap would wait for it). Run it under an
// X server or SDL's offscreen driver, e.g. scripts/bench-window (Xvfb with Mesa's software renderer).
void BM_MidLevelWindowFrame(benchmark::State& state) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-window-bench";
    std::filesystem::remove_all(data);
    // Benchmarks before this one share the process: no pointer of theirs may still be down.
    Platform::Input::Reset();
    GlWindow window;
    std::string error;
    if (!window.Open(720, 1280, error)) {
        state.SkipWithError((error + " (run under xvfb-run or with SDL_VIDEODRIVER=offscreen)").c_str());
        Platform::Log::SetSink({});
        return;
    }
    SDL_GL_SetSwapInterval(0);
    CommandLine options;
    options.dataDir = data.string();
    Platform::ManualClock clock;
    GameHost host(options, clock);
    if (!host.Start(error)) {
        state.SkipWithError(error.c_str());
        Platform::Log::SetSink({});
        return;
    }
    WindowGraphics graphics(host);
    if (!graphics.Initialise(error)) {
        state.SkipWithError(error.c_str());
        Platform::Log::SetSink({});
        return;
    }
    int width = 0;
    int height = 0;
    window.DrawableSize(width, height);
    graphics.Resize(width, height);

    std::FILE* sink = std::fopen("/dev/null", "w");
    AutoPlayer player(host.Context(), 1 << 30, sink);
    auto& stats = host.Context().GetContainer()->Resolve<Services::StatService>();
    std::string playError; // the first thing that went wrong with the automatic player's run
    const auto frame = [&] {
        clock.Advance(1.0 / 60.0);
        host.Step();
        graphics.DrawOverlays();
        if (playError.empty() && !player.Frame(error)) {
            playError = error;
        }
        glFinish();
    };
    // Into the level until it is a fifth done: the road, the truck and the HUD are all on screen.
    for (int i = 0; i < 60 * 60 && stats.LevelProgress() < 0.2f; ++i) {
        frame();
    }
    for (int i = 0; i < 30; ++i) { // warm caches and buffers
        frame();
    }

    std::vector<double> times;
    times.reserve(1 << 16);
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::AllocationCount();
        const auto begin = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += Bench::AllocationCount() - before;
        ++frames;
        if (times.size() < times.capacity()) {
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
        window.Present();
    }
    std::fclose(sink);
    if (!playError.empty()) {
        state.SkipWithError(playError.c_str());
    }
    Platform::Log::SetSink({});
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * (times.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["progress"] = stats.LevelProgress();
}
BENCHMARK(BM_MidLevelWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(480);
} // namespace
