#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"

namespace Platform {
class AudioSource;
}

namespace Quorvane {

// Plays its source when the body it sits on hits something on `_collisionMask` hard enough: the
// contact's impulse at least `_minImpulse` N·s. Hits closer together than `_minInterval` real
// seconds play once, so a scrape along a car is not a machine gun.
class SoundOnCollision final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override {
        v("_source", _source);
        v("_collisionMask", _collisionMask);
        v("_minImpulse", _minImpulse);
        v("_minInterval", _minInterval);
    }

protected:
    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Ref<Platform::AudioSource> _source;
    int _collisionMask = -1;
    float _minImpulse = 0.0f;
    float _minInterval = 0.15f;
    float _lastPlay = -1.0e9f;
};

} // namespace Quorvane
