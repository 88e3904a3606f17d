/*
 * Runs the explosion in two parts: Explode does the immediate work, then two independent timers
 * call SwitchObjects and Lose. Each collaborator is tested before use, so a scene lacking a
 * camera, effect or body still goes through the remaining steps.
 */
#include "truck/TruckExplosionController.h"

#include "camera/CameraService.h"
#include "core/BaseCommandExtensions.h"
#include "core/LoseCommand.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "truck/BaitView.h"
#include "truck/TruckView.h"
#include "util/Routines.h"

namespace Quorvane {

void TruckExplosionController::Fields(Platform::FieldVisitor& v) {
    v("_explosionForcePoint", _explosionForcePoint);
    v("_explosion", _explosion);
    v("_disable", _disable);
    v("_disableObjects", _disableObjects);
    v("_enable", _enable);
    v("_texturesReplace", _texturesReplace);
}

void TruckExplosionController::TextureData::Replace() const {
    // An entry without a renderer is skipped.
    if (Platform::MeshRenderer* renderer = _renderer.Get()) {
        renderer->SetSharedMaterial(_material.Get());
    }
}

void TruckExplosionController::Inject(Platform::Injector& in) {
    in(_truck, _settings, _camera, _loseCommand);
}

void TruckExplosionController::Awake() {
    // A missing body only costs the toss; the rest of the sequence still runs, so this is a
    // warning.
    _rigidbody = GetComponent<Platform::Rigidbody>();
    if (!_rigidbody) {
        Platform::Log::WarningFormat("No {} find on {}", "Rigidbody", GetGameObject().Name());
    }
}

void TruckExplosionController::Explode(float explosionForce, Services::FailReason failReason) {
    // Done before the force is applied below, so the toss already acts on a truck in Neutral with
    // its progress frozen.
    if (TruckView* truck = _truck != nullptr ? _truck->Truck() : nullptr) {
        // Designer offsets keep the truck on its wheels; a wreck tumbles about its real centre.
        if (Platform::Rigidbody* body = truck->GetRigidbody()) {
            body->ResetCenterOfMass();
        }
        truck->SetGears(TruckView::GearsModeType::Neutral);
        // The run ends here: a tossed wreck must not drag its progress along.
        if (BaitView* bait = truck->Bait()) {
            bait->Freeze();
        }
    }
    if (_camera != nullptr) {
        _camera->SetDeathData();
    }
    if (Platform::GameObject* effect = _explosion.Get()) {
        effect->SetActive(true);
    }

    // Stands in when no settings were injected. It is declared at function level because death may
    // refer to it until the end.
    const Services::TruckService::Settings::CollisionDeathSettings defaults;
    const auto& death = _settings != nullptr ? _settings->CollisionDeath() : defaults;
    if (Platform::Rigidbody* body = _rigidbody.Get()) {
        const Platform::Transform* point = _explosionForcePoint.Get();
        // Without a force point the blast is centred on this object's own position.
        const Platform::Vector3 centre = point != nullptr ? point->Position() : GetTransform().Position();
        // Forces are given in thousands: 5 becomes 5000 here.
        body->AddExplosionForce(explosionForce * 1000.0f, centre, death.ExplosionRadius(), 0.0f,
                                Platform::ForceMode::Force);
    }

    // Both delays count from the explosion, not from each other: 0.5 and 2 put the loss 1.5
    // seconds after the swap. The fail reason is captured by value, as Explode has returned by the
    // time it is read.
    StartRoutine(Routines::WaitRoutine(death.ActivateDelay(), [this] { SwitchObjects(); }));
    StartRoutine(Routines::WaitRoutine(death.DeathDelay(), [this, failReason] { Lose(failReason); }));
}

void TruckExplosionController::SwitchObjects() {
    // Empty references are passed over in this list and the two below, so an object destroyed
    // during the delay does no harm.
    for (const Platform::Ref<Platform::Behaviour>& component : _disable) {
        if (Platform::Behaviour* target = component.Get()) {
            target->SetEnabled(false);
        }
    }
    for (const Platform::Ref<Platform::GameObject>& object : _disableObjects) {
        if (Platform::GameObject* target = object.Get()) {
            target->SetActive(false);
        }
    }
    // Runs after the deactivation, so an object named in both lists ends up active.
    for (const Platform::Ref<Platform::GameObject>& object : _enable) {
        if (Platform::GameObject* target = object.Get()) {
            target->SetActive(true);
        }
    }
    for (const TextureData& texture : _texturesReplace) {
        texture.Replace();
    }
}

void TruckExplosionController::Lose(Services::FailReason failReason) {
    // Without an injected command the wreck stays and no loss is issued from here.
    if (_loseCommand != nullptr) {
        Commands::BaseCommandExtensions::Execute(*_loseCommand, failReason);
    }
}

} // namespace Quorvane
