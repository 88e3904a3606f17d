#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "road/ChunkTags.h"
#include "road/ChunkView.h"

#include <vector>

namespace Quorvane {

// A stretch of a seeded level: between CountMin and CountMax chunks whose tags are one of the
// listed combinations. A designer asset (a template file holding this component), shared by every
// profile and controller that names it.
class RandomLevelSection final : public Platform::Component {
public:
    class ChunkData {
    public:
        ChunkData() = default;
        explicit ChunkData(ChunkTags tags) : _tags(tags) {}
        ChunkTags Tags() const { return _tags; }

        template <class V>
        void Fields(V& v) {
            v("_tags", _tags);
        }

    private:
        ChunkTags _tags = ChunkTags::None;
    };

    void Fields(Platform::FieldVisitor& v) override;

    int CountMin() const { return _countMin; }
    int CountMax() const { return _countMax; }
    // The candidates found by the first Filter with any; kept while this asset stays loaded.
    const std::vector<Platform::Ref<ChunkView>>& Chunks() const { return _candidates; }
    // Picks, once, the road parts whose tags equal one of the listed combinations, in their order.
    // Later calls keep the first answer, whatever road parts they pass.
    void Filter(const std::vector<Platform::Ref<ChunkView>>& roadParts);

    void SetCounts(int countMin, int countMax);
    void SetChunks(std::vector<ChunkData> chunks) { _chunks = std::move(chunks); }

private:
    int _countMin = 1;
    int _countMax = 1;
    std::vector<ChunkData> _chunks;
    // Not stored in the file.
    std::vector<Platform::Ref<ChunkView>> _candidates;
};

} // namespace Quorvane
