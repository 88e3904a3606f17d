#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace Quorvane {
class RoadPathController;
}

namespace Quorvane::Services {

// What happens in the current run: zombie and pizza counts, the truck's progress along the road and
// the level's clock in real time (it keeps running while the game is paused). Reset at every level load.
class StatService {
public:
    StatService() = default;
    StatService(const StatService&) = delete;
    StatService& operator=(const StatService&) = delete;

    int ZombieSlain() const { return _zombieSlain; }
    int ZombieTotal() const { return _zombieTotal; }
    int ZombieInHorde() const { return _zombieInHorde; }
    int PizzaCount() const { return _pizzaCount; }
    // 0 at the road's start, 1 at the finish.
    float LevelProgress() const { return _levelProgress; }
    // The road chunk the truck is on, from the level's LevelController (the path's road): its name,
    // its slot (0 the start chunk) and how much of it lies behind. Empty, 0 and 0 while no level's
    // chunks are known.
    const std::string& CurrentChunkName() const;
    int CurrentChunkIndex() const { return _currentChunkIndex; }
    float CurrentChunkProgress() const { return _currentChunkProgress; }

    // Real seconds since the level's road path registered.
    float TimeSinceLevelStarted() const;
    // The registered path's finish minus start position; 0 while no path is registered.
    float LevelLength() const;

    // Forgets the road path and its chunks and zeroes the counters, the progress and the level clock.
    void Drop();
    // The level's road path has registered: learns where its chunks begin along the path, starts the
    // level clock and raises LevelStarted.
    void LevelStart(RoadPathController& controller);
    // The truck's position along the road path; ignored while no path is registered. Reaching a
    // chunk further along than any before raises ChunkIncreased.
    void SetTruckZPosition(float distance);

    void ZombieSpawn(int count) { _zombieTotal += count; }
    void ZombieAddToHorde(int count) { _zombieInHorde += count; }
    void ZombieDied(int count) { _zombieSlain += count; }
    void AddPizza(int count) { _pizzaCount += count; }
    // Never goes below zero.
    void RemovePizza(int count);

    Platform::Event<> ChunkIncreased;
    Platform::Event<> LevelStarted;

private:
    struct Chunk {
        float start = 0.0f; // path position of its open anchor
        std::string name;
    };
    void LearnChunks(const RoadPathController& controller);
    void TrackChunk(float distance, float roadEnd);

    int _zombieSlain = 0;
    int _zombieTotal = 0;
    int _zombieInHorde = 0;
    int _pizzaCount = 0;
    float _levelProgress = 0.0f;
    // The level's chunks in road order; copied, as the level scene goes before the statistics do.
    std::vector<Chunk> _chunks;
    int _currentChunkIndex = 0;
    float _currentChunkProgress = 0.0f;
    // The path lives in the level scene and dies with it.
    Platform::Ref<RoadPathController> _controller;
    float _levelStartTime = 0.0f;
    int _lastChunkIndex = 0;
};

} // namespace Quorvane::Services
