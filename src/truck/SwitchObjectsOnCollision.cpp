/*
 * Reacts to the first collision with an object that carries a TruckView and ignores other
 * contacts. The component's own enabled flag is the memory of that hit, so enabling it again arms
 * the switch again.
 */
#include "truck/SwitchObjectsOnCollision.h"

#include "platform/assets/Instantiate.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void SwitchObjectsOnCollision::Fields(Platform::FieldVisitor& v) {
    v("_explosionParticle", _explosionParticle);
    v("_spawnParticle", _spawnParticle);
    v("_attackParticleToCar", _attackParticleToCar);
    v("_disable", _disable);
    v("_disableObjects", _disableObjects);
    v("_enable", _enable);
}

void SwitchObjectsOnCollision::OnCollisionEnter(const Platform::Collision& collision) {
    if (!Enabled() || collision.gameObject == nullptr ||
        collision.gameObject->GetComponent<TruckView>() == nullptr) {
        return;
    }
    // Cleared before the effects, so a further contact stops at the Enabled test above and cannot
    // spawn a second particle.
    SetEnabled(false);
    // The contact list is tested first because the particle is placed at contact 0; without
    // contacts only the objects switch.
    if (_spawnParticle && !collision.contacts.empty()) {
        if (const Platform::GameObject* particle = _explosionParticle.Get()) {
            // With _attackParticleToCar the particle becomes a child of this object; otherwise it
            // gets no parent.
            Platform::Instantiate(*particle, collision.GetContact(0).point, Platform::Math::Identity(),
                                  _attackParticleToCar ? &GetTransform() : nullptr);
        }
    }
    ComponentExtensions::SetEnabled(_disable, false);
    ComponentExtensions::SetActive(_disableObjects, false);
    ComponentExtensions::SetActive(_enable, true);
}

} // namespace Quorvane
