#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace Platform {
class MeshRenderer;
}

namespace Quorvane {

// A soft dark disc on the ground under its parent (the truck, a zombie): after every frame's movement it
// drops straight down from the parent onto the static colliders on `_groundMask`, lies flat there turned
// with the parent's heading, `_size` across (x, z) on the ground and smaller as the parent rises, gone at
// `_fadeHeight`; with no ground below (a gap, a fall) its renderer is switched off. Its mesh is the
// renderer's (a flat cylinder): the local scale is set, so the parent must not be scaled.
class BlobShadow final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void SetGroundMask(int mask) { _groundMask = mask; }
    // Where the disc lies now, or would (for tests); false when no ground is below.
    bool Place();

protected:
    void LateUpdate() override { Place(); }

private:
    Platform::MeshRenderer* Renderer();

    int _groundMask = 0;
    Platform::Vector2 _size{1.0f, 1.0f};
    float _lift = 0.03f;      // above the ground, clear of its triangles
    float _fadeHeight = 6.0f; // the disc is gone at this height above the ground
    Platform::Ref<Platform::MeshRenderer> _renderer;
};

} // namespace Quorvane
