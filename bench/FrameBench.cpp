#include "AllocationCounter.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {
using namespace Platform;

class Spinner final : public Behaviour {
public:
    void Start() override { StartRoutine(Pulse()); }
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vector3(0.0f, 0.0f, 0.01f));
    }

private:
    Routine Pulse() {
        while (true) {
            ++_pulses;
            co_await NextFrame{};
        }
    }
    int _pulses = 0;
};

// Steps the warm-up frames, then times one frame per iteration and counts its allocations.
void MeasureFrames(benchmark::State& state, Engine& engine, ManualClock& clock, int warmUpFrames) {
    const auto step = [&] {
        clock.Advance(1.0 / 60.0);
        engine.Step();
    };
    for (int i = 0; i < warmUpFrames; ++i) {
        step();
    }
    const std::uint64_t before = Bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(frames);
}

// One frame of 1,000 objects, each with an update hook and one running routine.
void BM_FrameWithThousandObjects(benchmark::State& state) {
    ManualClock clock;
    Engine engine(&clock);
    for (int i = 0; i < 1000; ++i) {
        GameObject::Create("Spinner").AddComponent<Spinner>();
    }
    MeasureFrames(state, engine, clock, 10); // warm up: starts, first routine resumes, list growth
}
BENCHMARK(BM_FrameWithThousandObjects)->Unit(benchmark::kMicrosecond);

class Blinker final : public Behaviour {
public:
    void OnEnable() override { ++_enables; }
    void OnDisable() override { ++_disables; }

private:
    int _enables = 0;
    int _disables = 0;
};

// Switches a group of trees off and on and moves a child between two parents every frame: the
// engine's walks snapshot the trees they call hooks on.
class TreeShaker final : public Behaviour {
public:
    std::vector<GameObject*> trees;
    void Update() override {
        GameObject& tree = *trees[_next];
        _next = (_next + 1) % trees.size();
        tree.SetActive(false);
        tree.SetActive(true);
        Transform& moved = tree.GetTransform().GetChild(0);
        moved.SetParent(&trees[_next]->GetTransform());
    }

private:
    std::size_t _next = 0;
};

// One frame of 100 trees of 6 objects, a few of them switched off, on and re-parented by hooks.
void BM_FrameWithHooksChangingTrees(benchmark::State& state) {
    ManualClock clock;
    Engine engine(&clock);
    TreeShaker& shaker = GameObject::Create("Shaker").AddComponent<TreeShaker>();
    for (int i = 0; i < 100; ++i) {
        GameObject& root = GameObject::Create("Tree");
        root.AddComponent<Blinker>();
        for (int c = 0; c < 5; ++c) {
            GameObject& child = GameObject::Create("Branch");
            child.GetTransform().SetParent(&root.GetTransform());
            child.AddComponent<Blinker>();
        }
        shaker.trees.push_back(&root);
    }
    MeasureFrames(state, engine, clock, 200); // warm up: every tree shaken, lists at their size
}
BENCHMARK(BM_FrameWithHooksChangingTrees)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
