#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "road/ChunkTags.h"

namespace Quorvane {

// One prepared piece of road scenery. Chunks join end to end: the open anchor of a chunk lands on
// the close anchor of the one before it. Everything derived here drops x, so chunks only ever line
// up along y and z.
class ChunkView final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    float UpperShadow() const { return _upperShadow; }
    // Lowest reach of the chunk below its open anchor (negative is below).
    float LowerShadow() const { return _lowerShadow; }
    ChunkTags Tags() const { return _tags; }

    // From the open anchor to the chunk's own origin.
    Platform::Vector3 OpenOffset() const;
    // From joint to joint.
    Platform::Vector3 Offset() const;
    float Height() const { return Offset().y; }
    // World positions; a missing anchor stands at the chunk's origin.
    Platform::Vector3 OpenAnchor() const;
    Platform::Vector3 CloseAnchor() const;
    // Relative to the parent.
    void SetPosition(const Platform::Vector3& position);

    bool HasAnchors() const { return _openAnchor && _closeAnchor; }
    void SetAnchors(Platform::Transform* openAnchor, Platform::Transform* closeAnchor);
    void SetShadows(float upperShadow, float lowerShadow);
    void SetTags(ChunkTags tags) { _tags = tags; }

private:
    Platform::Ref<Platform::Transform> _openAnchor;
    Platform::Ref<Platform::Transform> _closeAnchor;
    float _upperShadow = 0.0f;
    float _lowerShadow = 0.0f;
    ChunkTags _tags = ChunkTags::None;
};

} // namespace Quorvane
