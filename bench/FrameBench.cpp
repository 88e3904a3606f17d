#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
using namespace Platform;

class Spinner final : public Behaviour {
public:
    void Start() override { StartRoutine(Pulse()); }
    void Update() override { GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vector3(0.0f, 0.0f, 0.01f)); }

private:
    Routine Pulse() {
        while (true) {
            ++_pulses;
            co_await NextFrame{};
        }
    }
    int _pulses = 0;
};

// One frame of 1,000 objects, each with an update hook and one running routine.
void BM_FrameWithThousandObjects(benchmark::State& state) {
    ManualClock clock;
    Engine engine(&clock);
    for (int i = 0; i < 1000; ++i) {
        GameObject::Create("Spinner").AddComponent<Spinner>();
    }
    for (int i = 0; i < 10; ++i) { // warm up: starts, first routine resumes, list growth
        clock.Advance(1.0 / 60.0);
        engine.Step();
    }
    const std::uint64_t before = Bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithThousandObjects)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
