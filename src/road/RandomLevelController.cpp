/*
 * Picks a seeded random row of road chunks in place of the fixed one. Init sets seed and level and
 * has to run before Spawn, which calls Fill. Fill seeds the global generator, asks Profile which
 * sections the level uses, and lets each section filter _roadParts and supply candidates for the
 * draws. The picks are gathered first and turned into chunks last, because the number of slots
 * depends on how many were delivered.
 */
#include "road/RandomLevelController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "util/RandomExtensions.h"

#include <algorithm>
#include <fmt/format.h>

namespace Quorvane {

namespace {
// Level indices are never negative in the game; a tool that passes one still gets a valid slot.
int PositiveModulo(int value, int divisor) {
    // The remainder takes the sign of value: -1 % 4 is -1, which becomes 3.
    const int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}
} // namespace

void RandomLevelController::Fields(Platform::FieldVisitor& v) {
    LevelController::Fields(v);
    v("_sequence", _sequence);
    // Saved because ChunkLength answers from it, and a loaded level does not run Fill again.
    v("_chunkLength", _chunkLength);
}

void RandomLevelController::Init(int globalSeed, int level) {
    // Seed 100 with level 3 and seed 101 with level 2 share a generator state, but can still use
    // different profiles.
    _seed = globalSeed + level;
    _level = level;
}

const RandomLevelProfile* RandomLevelController::Profile() const {
    const int parts = static_cast<int>(_sequence.size());
    if (parts == 0) {
        Platform::Log::Error(fmt::format("RandomLevelController on '{}': _sequence is empty", Name()),
                             &GetGameObject());
        return nullptr;
    }
    const int slot = PositiveModulo(_level, parts);
    const SequencePart& part = _sequence[static_cast<std::size_t>(slot)];
    const int variants = static_cast<int>(part.Variants().size());
    if (variants == 0) {
        Platform::Log::Error(
            fmt::format("RandomLevelController on '{}': _sequence[{}] has no variants", Name(), slot),
            &GetGameObject());
        return nullptr;
    }
    // Floor division, so that negative levels walk the variants the same way.
    const int pass = (_level - slot) / parts;
    // With 4 slots and 3 variants, level 6 is slot 2 in pass (6 - 2) / 4 = 1, so variant 1; level
    // -1 is slot 3 in pass -1, so variant 2.
    const int variant = PositiveModulo(pass, variants);
    const RandomLevelProfile* profile = part.Variants()[static_cast<std::size_t>(variant)].Get();
    if (profile == nullptr) {
        Platform::Log::Error(
            fmt::format("RandomLevelController on '{}': _sequence[{}]._variants[{}] is not set", Name(), slot,
                        variant),
            &GetGameObject());
    }
    return profile;
}

void RandomLevelController::Fill(int lengthOffset, int startOffset) {
    _chunkLength = 0;
    // Seeded before anything is drawn. The order of the draws from here on decides the road, so an
    // added or moved draw changes the roads that existing seeds give.
    Platform::Random::InitState(_seed);
    std::vector<Platform::Ref<ChunkView>> picked;
    if (const RandomLevelProfile* profile = Profile()) {
        const auto& sections = profile->Sections();
        for (std::size_t s = 0; s < sections.size(); ++s) {
            RandomLevelSection* section = sections[s].Get();
            if (section == nullptr) {
                Platform::Log::Error(
                    fmt::format("RandomLevelController on '{}': section {} of '{}' is not set", Name(), s,
                                profile->Name()),
                    &GetGameObject());
                continue;
            }
            section->Filter(_roadParts);
            // The upper bound is exclusive, hence the + 1: counts 2 to 4 become Range(2, 5).
            const int count = Platform::Random::Range(section->CountMin(), section->CountMax() + 1);
            _chunkLength += count;
            const std::size_t before = picked.size();
            for (const Platform::Ref<ChunkView>& chunk :
                 RandomExtensions::GetRandom(section->Chunks(), count)) {
                picked.push_back(chunk);
            }
            const int delivered = static_cast<int>(picked.size() - before);
            if (delivered < count) {
                Platform::Log::Warning(
                    fmt::format("RandomLevelController on '{}': section '{}' drew {} chunks but has {} "
                                "candidates; the level is {} chunks shorter",
                                Name(), section->Name(), count, section->Chunks().size(), count - delivered),
                    &GetGameObject());
            }
        }
    }
    // A short section cannot deliver what it drew: the road is as long as what was picked.
    _chunkLength = static_cast<int>(picked.size());
    // Without a profile nothing is picked, and Spawn's call still gets its 2 slots, for start and
    // finish.
    _parts.assign(static_cast<std::size_t>(std::max(0, lengthOffset + _chunkLength)), nullptr);
    for (int i = 0; i < _chunkLength; ++i) {
        const std::size_t slot = static_cast<std::size_t>(startOffset + i);
        if (slot < _parts.size()) {
            _parts[slot] = Create(*picked[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace Quorvane
