/*
 * Turns one accepted collision into a timed routine that fades a set of materials and then
 * destroys a root object. The collision callback only filters and starts the routine; the waiting,
 * fading and removal happen there in sequence.
 */
#include "truck/DissolveHideOnCollision.h"

#include "platform/anim/Tween.h"
#include "platform/anim/TweenHandle.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collision.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "util/LayerMaskExtensions.h"

namespace Quorvane {

void DissolveHideOnCollision::Fields(Platform::FieldVisitor& v) {
    v("_root", _root);
    v("_renderers", _renderers);
    v("_collisionMask", _collisionMask);
    v("_delay", _delay);
    v("_duration", _duration);
    v("_func", _func);
    v("_ease", _ease);
}

void DissolveHideOnCollision::OnCollisionEnter(const Platform::Collision& collision) {
    if (_collided || collision.gameObject == nullptr ||
        !LayerMaskExtensions::IncludesLayer(_collisionMask, collision.gameObject->Layer())) {
        return;
    }
    // Set before the routine starts, so further hits during the delay or the fade can't start a
    // second one.
    _collided = true;
    StartRoutine(Dissolve());
}

void DissolveHideOnCollision::SetDissolve(float value) {
    for (const Platform::Ref<Platform::MeshRenderer>& renderer : _renderers) {
        // Empty renderer entries and renderers without a material are skipped, and the rest still
        // fade.
        if (Platform::MeshRenderer* target = renderer.Get()) {
            if (Platform::Material* material = target->GetMaterial()) {
                material->SetFloat("_Dissolve", value);
            }
        }
    }
}

Platform::Routine DissolveHideOnCollision::Dissolve() {
    co_await Platform::WaitForSeconds{_delay};
    const EaseFunction ease = GetFunc(_func, _ease);
    // The tween supplies progress from 0 to 1, and the chosen ease shapes it before it reaches the
    // materials.
    co_await Platform::Tween::Float(this, 0.0f, 1.0f, _duration,
                                    [this, ease](float value) { SetDissolve(ease(value)); });
    if (Platform::GameObject* root = _root.Get()) {
        Platform::Destroy(*root);
    }
}

} // namespace Quorvane
