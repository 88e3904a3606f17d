/*
 * Turns physics contacts into one-shot sounds: Awake resolves the source, and a contact must then
 * pass the source, layer and impulse checks before it reaches the time gate.
 */
#include "sound/SoundOnCollision.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "util/ComponentExtensions.h"
#include "util/LayerMaskExtensions.h"

namespace Quorvane {

void SoundOnCollision::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _source);
}

void SoundOnCollision::OnCollisionEnter(const Platform::Collision& collision) {
    Platform::AudioSource* source = _source.Get();
    if (source == nullptr || collision.collider == nullptr ||
        !LayerMaskExtensions::IncludesLayer(_collisionMask, collision.collider->GetGameObject().Layer()) ||
        Platform::Math::Magnitude(collision.impulse) < _minImpulse) {
        return;
    }
    const float now = Platform::Time::RealtimeSinceStartup();
    // With 0.15, hits at 0.00, 0.10 and 0.16 s play the first and the third, because a rejected
    // hit leaves _lastPlay alone.
    if (now - _lastPlay < _minInterval) {
        return;
    }
    _lastPlay = now;
    source->Play();
}

} // namespace Quorvane
