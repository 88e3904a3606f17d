/*
 * Turns level progress and the camera rig's yaw offset into a local position for a background
 * layer, set anew on every frame.
 */
#include "skins/Parallax.h"

#include "camera/CameraController.h"
#include "core/StatService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/di/Injector.h"

namespace Quorvane {

void Parallax::Fields(Platform::FieldVisitor& v) {
    v("_verticalForce", _verticalForce);
    v("_verticalScaleFunc", _verticalScaleFunc);
    v("_horizontalForce", _horizontalForce);
    v("_horizontalScaleFunc", _horizontalScaleFunc);
}

void Parallax::Inject(Platform::Injector& in) {
    in(_statService);
}

// With a force of 10, an eased progress of 0.25 gives a height of (1 - 0.25) * 10 = 7.5.
Platform::Vector3 Parallax::Offset(float progress, float yawOffset) const {
    const float h = GetFunc(_horizontalScaleFunc, FuncEase::EaseInOut)(yawOffset);
    const float v = GetFunc(_verticalScaleFunc, FuncEase::EaseIn)(progress);
    return Platform::Vector3(h * _horizontalForce, (1.0f - v) * _verticalForce, 0.0f);
}

// This overwrites the whole local position, z included, so any other placement belongs on a
// parent.
void Parallax::Update() {
    const CameraController* rig = CameraController::Current();
    GetTransform().SetLocalPosition(Offset(_statService != nullptr ? _statService->LevelProgress() : 0.0f,
                                           rig != nullptr ? rig->YawOffset() : 0.0f));
}

} // namespace Quorvane
