#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/di/ITemplateFactory.h"
#include "platform/math/Math.h"
#include "road/ChunkView.h"

#include <vector>

namespace Quorvane {

// Lays a level's road out of chunks while the level is authored: a start chunk, a number of road
// chunks and a finish chunk, created from templates, joined anchor to anchor along +z and lifted
// so that no chunk reaches below the level's local height 0. The running game loads the result as
// it is and never calls any of this.
class LevelController : public Platform::Behaviour {
public:
    // What GetChunkIndex answers for a progress beyond the last chunk.
    static constexpr int NoChunk = 65535;

    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    // Fills the slots, adds the start and finish chunks and places the whole row. Chunks of an
    // earlier call stay; Clear removes them.
    void Spawn();
    // Number of road chunks.
    virtual int ChunkLength() const { return _length; }
    // Makes room for lengthOffset + ChunkLength slots and creates the road chunks into them; this
    // controller repeats its road parts in their order from slot 1.
    virtual void Fill(int lengthOffset, int startOffset);
    // A copy of the template through the chunk factory, under this controller, keeping the
    // template's world placement. Null (with an error) when there is no factory.
    ChunkView* Create(const ChunkView& chunkTemplate);
    // The chunk in a slot; null beyond the last slot.
    ChunkView* GetChunk(int index) const;
    // The slot a run progress (0..1 of Length) falls in and how much of that chunk lies behind;
    // NoChunk with 0 beyond the road.
    int GetChunkIndex(float progress, float& chunkProgress) const;
    // Destroys every placed chunk.
    void Clear();
    // Where the first slot's open anchor is; zero without slots.
    Platform::Vector3 InitialPosition() const;

    // The forward position of the last chunk, relative to the level; set by Spawn.
    float Length() const { return _lengthZ; }
    std::size_t SlotCount() const { return _parts.size(); }

    void SetStartPart(ChunkView* part) { _startPart = part; }
    void SetFinishPart(ChunkView* part) { _finishPart = part; }
    void SetRoadParts(std::vector<Platform::Ref<ChunkView>> parts) { _roadParts = std::move(parts); }
    void SetLength(int length) { _length = length; }
    void SetFactory(Platform::ITemplateFactory<ChunkView>* factory) { _factory = factory; }

protected:
    std::vector<Platform::Ref<ChunkView>> _roadParts;
    std::vector<Platform::Ref<ChunkView>> _parts;

private:
    Platform::Ref<ChunkView> _startPart;
    Platform::Ref<ChunkView> _finishPart;
    int _length = 5;
    float _lengthZ = 0.0f;
    // Only the authoring tools bind it; the running game never creates chunks.
    Platform::ITemplateFactory<ChunkView>* _factory = nullptr;
};

} // namespace Quorvane
