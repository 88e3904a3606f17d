#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Platform {
class Animator;
}

namespace Quorvane {

// Hands two designer-animated values to the background's state machine every frame: "Show" and
// "AnimationSpeed". Nothing in code writes them; the designer's animations do.
class BgrAnimController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    bool Show = false;
    float AnimationSpeed = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Ref<Platform::Animator> _animator;
};

} // namespace Quorvane
