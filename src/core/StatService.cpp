/*
 * Collects the current run's statistics. LevelStart stores the path and learns the chunk starts;
 * each SetTruckZPosition then turns a path distance into level progress and chunk progress. Drop
 * returns everything to the state before a level, while LevelStart leaves the counters alone.
 */
#include "core/StatService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "road/ChunkView.h"
#include "road/LevelController.h"
#include "road/RoadPathController.h"

#include <algorithm>

namespace Quorvane::Services {

namespace {
// CurrentChunkName returns a reference, so the empty name needs static storage.
const std::string NoChunkName;
}

const std::string& StatService::CurrentChunkName() const {
    const auto index = static_cast<std::size_t>(_currentChunkIndex);
    return index < _chunks.size() ? _chunks[index].name : NoChunkName;
}

float StatService::TimeSinceLevelStarted() const {
    return Platform::Time::RealtimeSinceStartup() - _levelStartTime;
}

float StatService::LevelLength() const {
    const RoadPathController* controller = _controller.Get();
    return controller != nullptr ? controller->FinishPosition() - controller->StartPosition() : 0.0f;
}

void StatService::Drop() {
    _controller.Reset();
    _levelStartTime = 0.0f;
    _zombieSlain = 0;
    _zombieTotal = 0;
    _zombieInHorde = 0;
    _pizzaCount = 0;
    _levelProgress = 0.0f;
    _lastChunkIndex = 0;
    _currentChunkIndex = 0;
    _currentChunkProgress = 0.0f;
    _chunks.clear();
}

void StatService::LevelStart(RoadPathController& controller) {
    _controller = Platform::Ref<RoadPathController>(controller);
    // Chunks and clock are set before the event, so listeners already read the new level's values.
    LearnChunks(controller);
    _levelStartTime = Platform::Time::RealtimeSinceStartup();
    LevelStarted.Raise();
}

void StatService::SetTruckZPosition(float distance) {
    const RoadPathController* controller = _controller.Get();
    if (controller == nullptr) {
        return;
    }
    const float start = controller->StartPosition();
    const float length = controller->FinishPosition() - start;
    if (length > 0.0f) {
        // With start 10 and finish 110, distance 60 gives 0.5; positions outside the road clamp to
        // 0 or 1.
        _levelProgress = Platform::Math::Clamp01((distance - start) / length);
    } else {
        // A path whose finish is at its start: the truck is either before it or past it.
        _levelProgress = distance >= start ? 1.0f : 0.0f;
    }
    TrackChunk(distance, controller->Distance());
}

void StatService::LearnChunks(const RoadPathController& controller) {
    _chunks.clear();
    _currentChunkIndex = 0;
    _currentChunkProgress = 0.0f;
    _lastChunkIndex = 0;
    const Platform::GameObject* road = controller.Road();
    const LevelController* level = road != nullptr ? road->GetComponent<LevelController>() : nullptr;
    const std::vector<Platform::Vector3>& points = controller.Points();
    if (level == nullptr || points.empty()) {
        return; // a hand-made road: no chunks to name
    }
    // The road runs along +z: a chunk starts at the first sample level with its open anchor.
    std::size_t sample = 0;
    // The sample index carries over from slot to slot, so this relies on slots lying in rising z
    // order.
    for (std::size_t slot = 0; slot < level->SlotCount(); ++slot) {
        const ChunkView* chunk = level->GetChunk(static_cast<int>(slot));
        if (chunk == nullptr) {
            continue;
        }
        const float z = chunk->OpenAnchor().z;
        // The tolerance lets a sample a hair before the anchor count as level with it. With
        // samples at z 0, 2, 4 and a step of 2, an anchor at z 4 stops at sample 2 and starts its
        // chunk at 4. An anchor past the end takes the last sample.
        while (sample + 1 < points.size() && points[sample].z < z - 1e-3f) {
            ++sample;
        }
        _chunks.push_back({controller.RealStep() * static_cast<float>(sample), chunk->Name()});
    }
}

void StatService::TrackChunk(float distance, float roadEnd) {
    if (_chunks.empty()) {
        return;
    }
    std::size_t index = static_cast<std::size_t>(_currentChunkIndex);
    // Searches from the previous chunk, as the truck usually moves little between calls; the
    // second loop handles moving back. A distance exactly on a boundary belongs to the later
    // chunk.
    while (index + 1 < _chunks.size() && distance >= _chunks[index + 1].start) {
        ++index;
    }
    while (index > 0 && distance < _chunks[index].start) {
        --index;
    }
    _currentChunkIndex = static_cast<int>(index);
    // The last chunk ends where the road does. With starts 0, 40 and 100, distance 70 is in chunk
    // 1 at 30 / 60 = 0.5.
    const float end = index + 1 < _chunks.size() ? _chunks[index + 1].start : roadEnd;
    const float length = end - _chunks[index].start;
    _currentChunkProgress =
        length > 0.0f ? Platform::Math::Clamp01((distance - _chunks[index].start) / length) : 0.0f;
    // Compared with the furthest chunk so far, so going back and forth over a boundary raises
    // nothing new; a jump over several chunks raises once.
    if (_currentChunkIndex > _lastChunkIndex) {
        _lastChunkIndex = _currentChunkIndex;
        ChunkIncreased.Raise();
    }
}

void StatService::RemovePizza(int count) {
    _pizzaCount = std::max(0, _pizzaCount - count);
}

} // namespace Quorvane::Services
