/*
 * Filters collisions by impulse, then by the tag of the collider that was hit, and passes matches
 * to the service's current truck with the Collision reason.
 */
#include "truck/TruckCollisionDeathController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "truck/TruckView.h"

namespace Quorvane {

void TruckCollisionDeathController::Inject(Platform::Injector& in) {
    in(_truck, _settings);
}

void TruckCollisionDeathController::OnCollisionEnter(const Platform::Collision& collision) {
    if (_truck == nullptr || _settings == nullptr || collision.collider == nullptr) {
        return;
    }
    const auto& death = _settings->CollisionDeath();
    const float impulse = Platform::Math::Magnitude(collision.impulse);
    // An impulse equal to DeathImpulse still counts.
    if (impulse < death.DeathImpulse()) {
        return;
    }
    const Platform::GameObject& other = collision.collider->GetGameObject();
    // The loop runs on after a match, so two entries with the same tag mean two explosions, each
    // with its own force.
    for (const auto& entry : death.TagExplForces()) {
        if (!other.CompareTag(entry.Tag())) {
            continue;
        }
        Platform::Log::InfoFormat("{0}:{1}", other.Name(), impulse);
        // Looked up per match; with no current truck the hit is only logged.
        if (TruckView* truck = _truck->Truck()) {
            truck->Explode(entry.ExplosionForce(), Services::FailReason::Collision);
        }
    }
}

} // namespace Quorvane
