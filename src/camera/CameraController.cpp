/*
 * Turns camera placements and four smoothed inputs into the pose of a joint, the pose of the
 * camera below it and the field of view. The setters only store targets; Step advances them, works
 * out the pose and keeps the unshaken camera part, which ApplyPose writes with any shake on top.
 * LateUpdate writes that stored pose again between steps. Awake must run after injection, because
 * without settings there is no placement to start from and Step leaves the rig unposed.
 */
#include "camera/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "platform/render/Camera.h"
#include "platform/sdk/CameraShake.h"

namespace Quorvane {

using Platform::Vector2;
using Platform::Vector3;
namespace Math = Platform::Math;

namespace {

// A function-local static is built on first use, so the reference does not depend on the
// initialisation order of other files' statics.
Platform::Ref<CameraController>& CurrentRig() {
    static Platform::Ref<CameraController> current;
    return current;
}

} // namespace

void CameraController::CameraValues::SetValues(const CameraData& data, bool forced) {
    _ignoreSpeed = data.IgnoreSpeed();
    if (forced) {
        // A running blend goes on between two identical records, so nothing moves until it ends.
        _initialData = &data;
        _targetData = &data;
        _yaw = data.Yaw();
        _pitch = data.Pitch();
        _distancing = data.Distancing();
        _minDistancing = data.MinDistancing();
        _offset = data.Offset();
        return;
    }
    // Compares addresses, not contents. Without this return, a caller repeating the same request
    // every step would keep resetting _time to 0 and the blend would never advance.
    if (&data == _targetData) {
        return;
    }
    // With no earlier placement the blend runs from the record to itself, so the next Update shows
    // its values whatever the curve gives.
    if (_initialData == nullptr) {
        _initialData = &data;
    }
    _targetData = &data;
    _time = 0.0f;
    _transitioning = true;
}

// Values are worked out afresh from the two records each time, so rounding errors do not build up.
// With a duration of 2 and _time at 0.5, t is 0.25; a linear curve then takes a yaw going from 10
// to 30 to 15.
void CameraController::CameraValues::Update(float deltaTime) {
    if (!_transitioning || _targetData == nullptr || _initialData == nullptr) {
        return;
    }
    _time += deltaTime;
    const float duration = _targetData->Duration();
    // A blend of no length lands at once.
    const float t = duration > 0.0f ? Math::Clamp01(_time / duration) : 1.0f;
    // The clamp keeps a curve that overshoots from carrying the placement past either record.
    const float a = Math::Clamp01(_targetData->TransitionFunc()(t));
    const CameraData& from = *_initialData;
    const CameraData& to = *_targetData;
    _yaw = Math::LerpUnclamped(from.Yaw(), to.Yaw(), a);
    _pitch = Math::LerpUnclamped(from.Pitch(), to.Pitch(), a);
    _distancing = Math::LerpUnclamped(from.Distancing(), to.Distancing(), a);
    _minDistancing = Math::LerpUnclamped(from.MinDistancing(), to.MinDistancing(), a);
    _offset = Math::LerpUnclamped(from.Offset(), to.Offset(), a);
    // The reached record becomes the start of the next blend. A zero duration also ends here, in
    // its first update.
    if (_time >= duration) {
        _transitioning = false;
        _initialData = _targetData;
    }
}

void CameraController::Inject(Platform::Injector& in) {
    in(_settings);
}

CameraController* CameraController::Current() {
    return CurrentRig().Get();
}

void CameraController::SetCurrent(CameraController* controller) {
    CurrentRig() = controller;
}

// Keeps an existing rig and otherwise takes the first match in root order. With no engine, no
// active scene or no rig found, Current stays null, so callers must still check it.
void CameraController::FindController() {
    if (Current() != nullptr) {
        return;
    }
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    if (engine == nullptr) {
        return;
    }
    const Platform::Scene* scene = engine->Scenes().GetActiveScene();
    if (scene == nullptr) {
        return;
    }
    for (Platform::GameObject* root : scene->RootObjects()) {
        if (root == nullptr) {
            continue;
        }
        // The root's own rig first (also on an inactive root), then the active ones below it.
        CameraController* found = root->GetComponent<CameraController>();
        if (found == nullptr) {
            found = root->GetComponentInChildren<CameraController>();
        }
        if (found != nullptr) {
            SetCurrent(found);
            return;
        }
    }
}

Vector2 CameraController::XAxis() const {
    if (!_joint) {
        return Vector2(1.0f, 0.0f);
    }
    const Vector3 right = _joint->Right();
    return Math::Normalized(Vector2(right.x, right.z));
}

// Dropping the height and normalising again removes the effect of pitch: a forward of (0, -0.6,
// 0.8) gives (0, 1). Without a joint the world's z axis stands in.
Vector2 CameraController::ZAxis() const {
    if (!_joint) {
        return Vector2(0.0f, 1.0f);
    }
    const Vector3 forward = _joint->Forward();
    return Math::Normalized(Vector2(forward.x, forward.z));
}

// Undoes the setting's scale: a smoothed offset of 10 with DynamicYawOffset at 20 gives 0.5.
float CameraController::YawOffset() const {
    const float scale = _settings != nullptr ? _settings->DynamicYawOffset() : 0.0f;
    return scale != 0.0f ? _yawOffset.Value() / scale : 0.0f;
}

void CameraController::SetData(const CameraData& data, bool forced) {
    _data.SetValues(data, forced);
    Platform::Log::Info("data");
}

// Sets only the target; the value moves in Step. RotateSpeed is read again at each call, as in the
// three setters below, and without settings the smoother keeps its present speed.
void CameraController::SetZoomScale(float scale) {
    _zoomScale.SetTarget(scale);
    _zoomScale.SetSpeed(_settings != nullptr ? _settings->RotateSpeed() : _zoomScale.Speed());
}

void CameraController::SetYawOffset(float yawOffset) {
    _yawOffset.SetTarget(yawOffset);
    _yawOffset.SetSpeed(_settings != nullptr ? _settings->RotateSpeed() : _yawOffset.Speed());
}

void CameraController::SetFovMult(float fovMult) {
    _fovMult.SetTarget(fovMult);
    _fovMult.SetSpeed(_settings != nullptr ? _settings->RotateSpeed() : _fovMult.Speed());
}

void CameraController::SetOffset(float offset) {
    _offset.SetTarget(offset);
    _offset.SetSpeed(_settings != nullptr ? _settings->RotateSpeed() : _offset.Speed());
}

// Looks the camera component up once, so Step need not search for it. A component added to the
// object later is not seen until this is called again.
void CameraController::SetCameraTransform(Platform::Transform* camera) {
    _camera = camera;
    _cameraComponent = camera != nullptr ? camera->GetComponent<Platform::Camera>() : nullptr;
}

// The rig becomes current even when its settings are missing. The camera is set again from its own
// field because scene loading fills the transform but not the component reference.
void CameraController::Awake() {
    SetCurrent(this);
    SetCameraTransform(_camera.Get());
    if (_settings == nullptr) {
        Platform::Log::ErrorFormat(
            "CameraController '{}': no camera settings were injected; the rig stays put", Name());
        return;
    }
    SetData(_settings->Main(), true);
}

// A newer rig may have taken over already; only the current one clears the reference.
void CameraController::OnDestroy() {
    if (Current() == this) {
        SetCurrent(nullptr);
    }
}

void CameraController::FixedUpdate() {
    Step(Platform::Time::FixedDeltaTime());
}

void CameraController::Step(float deltaTime) {
    _data.Update(deltaTime);
    _zoomScale.Update(deltaTime);
    _yawOffset.Update(deltaTime);
    _fovMult.Update(deltaTime);
    _offset.Update(deltaTime);
    if (_settings == nullptr) {
        return;
    }
    const Services::CameraService::Settings::OffsetCameraData& offsets = _settings->Offsets();
    if (_joint) {
        // A placement that ignores speed takes its full pivot offset; others scale it by the
        // smoothed offset input.
        const float scale = _data.IgnoreSpeed() ? 1.0f : _offset.Value();
        _joint->SetLocalPosition(_data.Offset() * scale);
        _joint->SetLocalRotation(Math::Euler(_data.Pitch() + offsets.Pitch(),
                                             _data.Yaw() + _yawOffset.Value() + offsets.Yaw(), 0.0f));
    }
    // Zoom scale 0 gives the minimum distance and 1 the full one: with 10 and 20, a scale of 0.5
    // gives 15 before the settings' offset is added. The scale is not clamped here, so values
    // outside 0 to 1 go beyond that range.
    const float distance = _data.MinDistancing() +
                           (_data.Distancing() - _data.MinDistancing()) * _zoomScale.Value() +
                           offsets.Distancing();
    _cameraPosition = Vector3(0.0f, 0.0f, distance);
    _cameraRotation = Math::Euler(0.0f, 0.0f, offsets.Roll());
    _posed = true;
    ApplyPose();
    if (Platform::Camera* camera = _cameraComponent.Get()) {
        // The smoothed input passes through the curve first: a base of 60, an offset of 20 and a
        // curve value of 0.5 give 70.
        camera->SetFieldOfView(_settings->FovAt0() +
                               _settings->FovOffset() * _settings->Fov().Evaluate(_fovMult.Value()));
    }
}

// Frames can fall between physics steps, so the pose is written again here to let the shake move
// on each frame. Before the first complete Step nothing is written.
void CameraController::LateUpdate() {
    if (_posed) {
        ApplyPose();
    }
}

// Starts from the stored pose, never from the transform's present one, so shake offsets do not
// pile up and the camera returns to its resting pose once the intensity drops to 0.
void CameraController::ApplyPose() {
    Platform::Transform* camera = _camera.Get();
    if (camera == nullptr) {
        return;
    }
    const Platform::CameraShake* shake = Platform::CameraShake::Instance();
    if (shake != nullptr && shake->Intensity() > 0.0f) {
        camera->SetLocalPosition(_cameraPosition + shake->CurrentOffset());
        camera->SetLocalRotation(_cameraRotation * shake->CurrentRotation());
    } else {
        camera->SetLocalPosition(_cameraPosition);
        camera->SetLocalRotation(_cameraRotation);
    }
}

} // namespace Quorvane
