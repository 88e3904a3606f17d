#pragma once

#include "platform/core/Ref.h"
#include "road/LevelController.h"
#include "road/RandomLevelProfile.h"

#include <string>
#include <vector>

namespace Quorvane {

// A level controller that draws its road chunks from designer profiles. The level number walks a
// repeating sequence of slots; each pass through the whole sequence moves every slot on to its
// next variant. The draws follow Seed, so the same seed and level always give the same road.
class RandomLevelController final : public LevelController {
public:
    class SequencePart {
    public:
        // The designer's note.
        const std::string& Description() const { return _description; }
        const std::vector<Platform::Ref<RandomLevelProfile>>& Variants() const { return _variants; }
        void SetVariants(std::vector<Platform::Ref<RandomLevelProfile>> variants) {
            _variants = std::move(variants);
        }

        template <class V>
        void Fields(V& v) {
            v("_description", _description);
            v("_variants", _variants);
        }

    private:
        std::string _description;
        std::vector<Platform::Ref<RandomLevelProfile>> _variants;
    };

    void Fields(Platform::FieldVisitor& v) override;

    void Init(int globalSeed, int level);
    int Seed() const { return _seed; }
    int Level() const { return _level; }

    // Road chunks picked by the last Fill.
    int ChunkLength() const override { return _chunkLength; }
    // Re-seeds the global generator and draws the chunks of the level's profile, section by section:
    // per section the count draw, then the pick's draws. A section with fewer candidates than its
    // count delivers what it has, and ChunkLength counts only what was picked.
    void Fill(int lengthOffset, int startOffset) override;

    const std::vector<SequencePart>& Sequence() const { return _sequence; }
    void SetSequence(std::vector<SequencePart> sequence) { _sequence = std::move(sequence); }
    // The profile Fill uses for the current Level; null (with an error) when there is none.
    const RandomLevelProfile* Profile() const;

private:
    std::vector<SequencePart> _sequence;
    int _seed = 0;
    int _level = 0;
    int _chunkLength = 0;
};

} // namespace Quorvane
