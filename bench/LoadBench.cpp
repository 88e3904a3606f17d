/*
 * Measures how start-up time grows with the number of colliders in a level. A private copy of the
 * assets is written once with the extra objects in its scene file, then each timed run starts a
 * headless host on that copy and steps it through sixty frames. The copy and the run's data
 * directory share one temporary root, which is deleted after the counters are set.
 */
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/sdk/AtomicFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>

namespace {
using namespace Quorvane;
namespace fs = std::filesystem;

// The shipped assets with `extra` more objects in Level1, each a box collider: on a grid beside the
// road, or all at one spot.
bool WriteLevel(const fs::path& assets, int extra, bool oneSpot, std::string& error) {
    // Clearing the old copy stops extras from an earlier run piling up, and a recursive copy
    // without an overwrite option fails on files that already exist.
    fs::remove_all(assets);
    // The copy creates the assets directory itself but needs its parent to be there.
    fs::create_directories(assets.parent_path());
    fs::copy(QUORVANE_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path scene = assets / "scenes" / "Level1.json";
    const std::optional<std::string> text = Platform::ReadTextFile(scene, error);
    // A failed read skips the parse, so the error text from the read is the one the caller
    // reports.
    std::optional<Platform::Json> document = text ? Platform::JsonParse(*text, error) : std::nullopt;
    if (!document) {
        return false;
    }
    Platform::Json& objects = (*document)["objects"];
    for (int i = 0; i < extra; ++i) {
        // Rows hold 100 boxes at a pitch of 1.5, which leaves gaps of 0.5 between unit boxes.
        // Object 250 gets x 8 + 50 * 1.5 = 83 and z 2 * 1.5 = 3. With oneSpot they all overlap at
        // x 8, z 0.
        const float x = oneSpot ? 8.0f : 8.0f + static_cast<float>(i % 100) * 1.5f;
        const float z = oneSpot ? 0.0f : static_cast<float>(i / 100) * 1.5f;
        objects.push_back({{"name", "Extra" + std::to_string(i)},
                           {"transform", {{"position", {x, 0.5f, z}}}},
                           {"components", {{{"type", "BoxCollider"}, {"_size", {1.0f, 1.0f, 1.0f}}}}}});
    }
    return Platform::AtomicFile::Write(scene, Platform::JsonDump(*document, false), error);
}

// From start-up with `--level Level1` to a second of play: reading, building, and the physics
// world taking in every collider. Its time per thousand objects stays flat as the level grows.
void BM_LoadLevelWithExtraColliders(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    const bool oneSpot = state.range(1) != 0;
    const fs::path root = fs::temp_directory_path() / "quorvane-load-bench";
    std::string error;
    if (!WriteLevel(root / "assets", extra, oneSpot, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    double wall = 0.0;
    for (auto _ : state) {
        // The clock starts before the host is built and stops before it is destroyed, so start-up
        // counts and teardown does not.
        const auto begin = std::chrono::steady_clock::now();
        fs::remove_all(root / "data");
        CommandLine options;
        options.headless = true;
        options.level = "Level1";
        options.assetsDir = (root / "assets").string();
        options.dataDir = (root / "data").string();
        Platform::ManualClock clock;
        GameHost host(options, clock);
        if (!host.Start(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        for (int frame = 0; frame < 60; ++frame) {
            clock.Advance(1.0 / 60.0);
            host.Step();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    Platform::Log::SetSink({});
    state.counters["objects"] = extra;
    const double perRun = wall / static_cast<double>(state.iterations());
    // A run of 2 s with 25,000 extras gives 2000 / 25 = 80 ms. The level's own loading is part of
    // that time, and zero extras report 0 to avoid dividing by zero.
    state.counters["ms_per_1000_objects"] = extra > 0 ? perRun * 1e3 / (extra / 1000.0) : 0.0;
    fs::remove_all(root);
}
// The second argument picks the layout: five sizes on the grid, then 10,000 boxes on one spot to
// compare with the grid of the same size.
BENCHMARK(BM_LoadLevelWithExtraColliders)
    ->ArgsProduct({{0, 10'000, 25'000, 50'000, 100'000}, {0}})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
