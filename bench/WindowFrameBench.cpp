#include "AllocationCounter.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/WindowRunner.h"
#include "core/GameContext.h"
#include "core/StatService.h"
#include "horde/HordeService.h"
#include "horde/ZombieView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "road/RoadPathService.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {
using namespace Quorvane;
using Platform::Vector3;
using Platform::Vector4;

// Figures of a crowd of people built from boxes: 80 running with the truck (across the road
// around it and ahead), 40 standing farther ahead, each of six parts (head, torso, two arms, two
// legs) in a few colour variants. When the truck has passed a standing one it is put back ahead.
class Crowd final : public Platform::Behaviour {
public:
    static constexpr int Running = 80;
    static constexpr int Standing = 40;
    static constexpr int Parts = 6;

    void Build(Services::TruckService& truck, Services::RoadPathService& path) {
        _truck = &truck;
        _path = &path;
        const float start = truck.Truck() != nullptr ? truck.Truck()->SplinePosition() : 0.0f;
        _skin.SetColor("_BaseColor", Vector4(0.45f, 0.62f, 0.38f, 1.0f));
        _shirt.SetColor("_BaseColor", Vector4(0.55f, 0.2f, 0.2f, 1.0f));
        _trousers.SetColor("_BaseColor", Vector4(0.2f, 0.25f, 0.45f, 1.0f));
        const std::array<Vector4, 4> variants = {Vector4(1.0f), Vector4(0.5f, 1.4f, 0.9f, 1.0f),
                                                 Vector4(1.3f, 1.2f, 0.4f, 1.0f),
                                                 Vector4(0.6f, 0.6f, 1.6f, 1.0f)};
        for (int i = 0; i < Running + Standing; ++i) {
            Figure& figure = _figures.emplace_back();
            figure.root = &Platform::GameObject::Create("Zombie");
            figure.root->GetTransform().SetParent(&GetTransform(), false);
            // A row of ten across the road every few metres.
            figure.across = -3.2f + 0.7f * static_cast<float>(i % 10);
            figure.ahead = i < Running ? 4.0f + 2.5f * static_cast<float>(i / 10)
                                       : start + 30.0f + 6.0f * static_cast<float>((i - Running) / 10);
            figure.phase = 0.37f * static_cast<float>(i);
            const Vector4& tint = variants[static_cast<std::size_t>(i) % variants.size()];
            const struct {
                const char* name;
                Vector3 position, size;
                Platform::Material* material;
            } parts[Parts] = {
                {"Head", {0.0f, 1.62f, 0.0f}, {0.28f, 0.3f, 0.28f}, &_skin},
                {"Torso", {0.0f, 1.15f, 0.0f}, {0.5f, 0.65f, 0.3f}, &_shirt},
                {"ArmL", {-0.33f, 1.2f, 0.1f}, {0.14f, 0.6f, 0.14f}, &_skin},
                {"ArmR", {0.33f, 1.2f, 0.1f}, {0.14f, 0.6f, 0.14f}, &_skin},
                {"LegL", {-0.13f, 0.42f, 0.0f}, {0.18f, 0.84f, 0.2f}, &_trousers},
                {"LegR", {0.13f, 0.42f, 0.0f}, {0.18f, 0.84f, 0.2f}, &_trousers},
            };
            for (int p = 0; p < Parts; ++p) {
                Platform::GameObject& part = Platform::GameObject::Create(parts[p].name);
                part.GetTransform().SetParent(&figure.root->GetTransform(), false);
                part.GetTransform().SetLocalPosition(parts[p].position);
                part.GetTransform().SetLocalScale(parts[p].size);
                auto& renderer = part.AddComponent<Platform::MeshRenderer>();
                renderer.SetSharedMaterial(parts[p].material);
                if (parts[p].material == &_shirt) {
                    Platform::MaterialPropertyBlock block;
                    block.SetColor("_BaseColor", _shirt.GetColor("_BaseColor") * tint);
                    renderer.SetPropertyBlock(block);
                }
                figure.limbs[static_cast<std::size_t>(p)] = &part.GetTransform();
            }
        }
        Place(0.0f);
    }

    void Update() override {
        _time += 1.0f / 60.0f;
        Place(_time);
    }

private:
    struct Figure {
        Platform::GameObject* root = nullptr;
        std::array<Platform::Transform*, Parts> limbs{};
        float across = 0.0f;
        float ahead = 0.0f; // running: metres ahead of the truck; standing: where on the path
        float phase = 0.0f;
    };

    void Place(float time) {
        const TruckView* truck = _truck->Truck();
        if (truck == nullptr) {
            return;
        }
        const float at = truck->SplinePosition();
        for (std::size_t i = 0; i < _figures.size(); ++i) {
            Figure& figure = _figures[i];
            const bool running = i < static_cast<std::size_t>(Running);
            if (!running && figure.ahead < at) {
                figure.ahead += 60.0f; // passed: stand again farther on
            }
            const float along = running ? at + figure.ahead : figure.ahead;
            const Vector3 forward = _path->WorldLookVector(along, Services::Lane::Passing);
            const Vector3 right = glm::normalize(glm::cross(Platform::Math::Up, forward));
            Platform::Transform& root = figure.root->GetTransform();
            root.SetPosition(_path->WorldPosition(along, Services::Lane::Passing) + right * figure.across);
            root.SetRotation(_path->WorldLookRotation(along, Services::Lane::Passing));
            // Arms and legs swing while running; standing ones sway a little.
            const float swing = (running ? 35.0f : 4.0f) * std::sin(8.0f * time + figure.phase);
            figure.limbs[2]->SetLocalEulerAngles(Vector3(-swing - (running ? 60.0f : 0.0f), 0.0f, 0.0f));
            figure.limbs[3]->SetLocalEulerAngles(Vector3(swing - (running ? 60.0f : 0.0f), 0.0f, 0.0f));
            figure.limbs[4]->SetLocalEulerAngles(Vector3(swing, 0.0f, 0.0f));
            figure.limbs[5]->SetLocalEulerAngles(Vector3(-swing, 0.0f, 0.0f));
        }
    }

    Services::TruckService* _truck = nullptr;
    Services::RoadPathService* _path = nullptr;
    Platform::Material _skin{Platform::MaterialShader::Lit, "Skin"};
    Platform::Material _shirt{Platform::MaterialShader::Lit, "Shirt"};
    Platform::Material _trousers{Platform::MaterialShader::Lit, "Trousers"};
    std::vector<Figure> _figures;
    float _time = 0.0f;
};

// Whole frames of a level in the middle of its run, played by the automatic player in a 720 x 1280
// window through the window's own frame: events, the engine's frame (which draws the world), the
// UI, and the buffer swap, which waits for the software renderer to finish. Frames step the fixed
// frame time with no frame cap. Run it under an X server or SDL's offscreen driver, e.g.
// scripts/bench (Xvfb with Mesa's software renderer).
enum class Load {
    Level, // the level as it is
    Crowd, // and the Crowd of box figures on screen
    Horde, // and zombies from the game's own template: 80 joining the horde behind the truck, 40 standing
           // ahead
};

// The horde benchmark's zombies: spawned by the truck, they join as standing zombies do.
void SpawnHorde(Platform::Container& container) {
    auto& settings = container.Resolve<Services::HordeService::Settings>();
    auto& factory = container.Resolve<Platform::ITemplateFactory<ZombieView>>();
    const Vector3 at = container.Resolve<Services::TruckService>().TruckPosition();
    for (int i = 0; i < 80; ++i) {
        ZombieView& joiner = factory.Create(*settings.Template());
        joiner.GetTransform().SetPosition(
            Vector3(static_cast<float>(i % 9) - 4.0f, 0.0f, at.z - 2.0f - 0.1f * static_cast<float>(i)));
    }
    for (int i = 0; i < 40; ++i) {
        ZombieView& standing = factory.Create(*settings.Template());
        standing.GetTransform().SetPosition(
            Vector3(i % 2 == 0 ? -4.5f : 4.5f, 0.0f, at.z + 80.0f + 7.0f * static_cast<float>(i)));
    }
}

void WindowFrames(benchmark::State& state, Load load) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-window-bench";
    std::filesystem::remove_all(data);
    // Benchmarks before this one share the process: no pointer of theirs may still be down.
    Platform::Input::Reset();
    CommandLine options;
    options.dataDir = data.string();
    options.autoplay = true;
    WindowRunner runner(options, WindowRunner::Pacing::Fixed);
    std::string error;
    if (!runner.Open(error)) {
        state.SkipWithError((error + " (run under xvfb-run or with SDL_VIDEODRIVER=offscreen)").c_str());
        Platform::Log::SetSink({});
        return;
    }
    runner.StartAutoPlayer();
    Platform::Container& container = *runner.Host().Context().GetContainer();
    auto& stats = container.Resolve<Services::StatService>();
    const auto frame = [&] { return runner.Frame() == WindowRunner::FrameEnd::Next; };
    // Into the level until it is a fifth done: the road, the truck and the HUD are all on screen.
    bool running = true;
    for (int i = 0; running && i < 60 * 60 && stats.LevelProgress() < 0.2f; ++i) {
        running = frame();
    }
    if (load == Load::Crowd) {
        Platform::GameObject::Create("Crowd").AddComponent<Crowd>().Build(
            container.Resolve<Services::TruckService>(), container.Resolve<Services::RoadPathService>());
    } else if (load == Load::Horde) {
        SpawnHorde(container);
    }
    // Warms caches and buffers; the horde spreads over its sections.
    for (int i = 0; running && i < (load == Load::Horde ? 180 : 30); ++i) {
        running = frame();
    }

    std::vector<double> times;
    times.reserve(1 << 16);
    std::uint64_t allocations = 0;
    std::uint64_t driverAllocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::AllocationCount();
        const std::uint64_t driverBefore = Bench::DriverAllocationCount();
        const auto begin = std::chrono::steady_clock::now();
        running = running && frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += Bench::AllocationCount() - before;
        driverAllocations += Bench::DriverAllocationCount() - driverBefore;
        ++frames;
        if (times.size() < times.capacity()) {
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
    }
    if (!running) {
        state.SkipWithError("the window frame failed or the window closed");
    }
    Platform::Log::SetSink({});
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times.empty() ? 0.0
                             : times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    const double frameCount = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frameCount;
    state.counters["driver_allocs_per_frame"] = static_cast<double>(driverAllocations) / frameCount;
    state.counters["progress"] = stats.LevelProgress();
    if (load == Load::Horde) {
        state.counters["horde_members"] = container.Resolve<Services::HordeService>().Count();
    }
}

void BM_MidLevelWindowFrame(benchmark::State& state) {
    WindowFrames(state, Load::Level);
}
BENCHMARK(BM_MidLevelWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(480);

void BM_BusyCrowdWindowFrame(benchmark::State& state) {
    WindowFrames(state, Load::Crowd);
}
BENCHMARK(BM_BusyCrowdWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(480);

void BM_BusyHordeWindowFrame(benchmark::State& state) {
    WindowFrames(state, Load::Horde);
}
BENCHMARK(BM_BusyHordeWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(480);
} // namespace
