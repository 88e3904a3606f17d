/*
 * Narrows the level's road parts down to the section's candidates, which Fill then draws from.
 */
#include "road/RandomLevelSection.h"

#include "platform/core/FieldVisitor.h"

#include <algorithm>

namespace Quorvane {

void RandomLevelSection::Fields(Platform::FieldVisitor& v) {
    v("_countMin", _countMin);
    v("_countMax", _countMax);
    v("_chunks", _chunks);
}

void RandomLevelSection::Filter(const std::vector<Platform::Ref<ChunkView>>& roadParts) {
    // An empty result is not kept: the next call searches again.
    if (!_candidates.empty()) {
        return;
    }
    for (const Platform::Ref<ChunkView>& part : roadParts) {
        if (!part) {
            continue;
        }
        const ChunkTags tags = part->Tags();
        // Equality, not overlap: a part with one tag more than an entry does not match it.
        if (std::ranges::any_of(_chunks, [tags](const ChunkData& data) { return data.Tags() == tags; })) {
            _candidates.push_back(part);
        }
    }
}

void RandomLevelSection::SetCounts(int countMin, int countMax) {
    _countMin = countMin;
    _countMax = countMax;
}

} // namespace Quorvane
