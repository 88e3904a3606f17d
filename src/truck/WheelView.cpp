/*
 * Copies a wheel collider's world pose onto what the player sees, one Update at a time. The pose
 * is split: position goes to this object's own transform, rotation only to the separate model.
 * Awake merely warns about unset references; Update copes with them itself.
 */
#include "truck/WheelView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

namespace Quorvane {

void WheelView::Fields(Platform::FieldVisitor& v) {
    v("_wheelCollider", _wheelCollider);
    v("_wheelModel", _wheelModel);
}

Platform::WheelCollider* WheelView::WheelCollider() const {
    return _wheelCollider.Get();
}

Platform::Transform* WheelView::WheelModel() const {
    return _wheelModel.Get();
}

void WheelView::Awake() {
    if (!_wheelCollider) {
        Platform::Log::WarningFormat("WheelView on '{}' has no _wheelCollider: set it to the wheel it draws",
                                     GetGameObject().Name());
    }
    if (!_wheelModel) {
        Platform::Log::WarningFormat(
            "WheelView on '{}' has no _wheelModel: set it to the drawn wheel to turn",
            GetGameObject().Name());
    }
}

void WheelView::Update() {
    const Platform::WheelCollider* wheel = _wheelCollider.Get();
    if (wheel == nullptr) {
        return;
    }
    Platform::Vector3 position;
    Platform::Quaternion rotation;
    // Fills both variables, so neither needs a starting value.
    wheel->GetWorldPose(position, rotation);
    GetTransform().SetPosition(position);
    // The model is optional here: without it this object still follows the wheel's position, but
    // nothing turns.
    if (Platform::Transform* model = _wheelModel.Get()) {
        model->SetRotation(rotation);
    }
}

} // namespace Quorvane
