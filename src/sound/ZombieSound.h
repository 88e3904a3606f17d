#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"

namespace Platform {
class AudioSource;
}

namespace Quorvane {

class ZombieView;

// The squash of a zombie the truck kills: plays its source when the zombie beside it dies.
class ZombieSound final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override { v("_squash", _squash); }

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::AudioSource> _squash;
    Platform::Ref<ZombieView> _zombie;
    Platform::Subscription _died;
};

} // namespace Quorvane
