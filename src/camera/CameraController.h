#pragma once

#include "camera/CameraService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "util/SmoothValue.h"

namespace Quorvane {

// The camera rig, on its root object: the root is carried along the road by the camera service, a
// joint below it takes the pivot offset, pitch and yaw, and the camera below the joint takes the
// distance and roll. Blends between placements and smooths four inputs (zoom scale, yaw offset,
// field-of-view input, offset input), and poses the joint and the camera once per physics step,
// so blends stop with the physics (time scale 0). A camera shake, if one is alive, is laid over the
// camera's pose every frame. The last rig created is Current.
class CameraController final : public Platform::Behaviour {
public:
    using CameraData = Services::CameraService::Settings::CameraData;

    // The placement on show: blended values, and the two shared records a blend runs between.
    class CameraValues {
    public:
        float Yaw() const { return _yaw; }
        float Pitch() const { return _pitch; }
        float Distancing() const { return _distancing; }
        float MinDistancing() const { return _minDistancing; }
        const Platform::Vector3& Offset() const { return _offset; }
        // From the last placement set, at once.
        bool IgnoreSpeed() const { return _ignoreSpeed; }

        // Forced: shows the placement at once. Otherwise starts a blend into it from the last
        // placement reached or forced, unless it is already the target (the very same record).
        // The records must outlive the rig: they are the settings' own, never copied.
        void SetValues(const CameraData& data, bool forced);
        void Update(float deltaTime);

        const CameraData* InitialData() const { return _initialData; }
        const CameraData* TargetData() const { return _targetData; }
        bool Transitioning() const { return _transitioning; }
        float Time() const { return _time; }

    private:
        float _yaw = 0.0f;
        float _pitch = 0.0f;
        float _distancing = 0.0f;
        float _minDistancing = 0.0f;
        Platform::Vector3 _offset{0.0f};
        bool _ignoreSpeed = false;
        const CameraData* _initialData = nullptr;
        const CameraData* _targetData = nullptr;
        float _time = 0.0f;
        bool _transitioning = false;
    };

    void Fields(Platform::FieldVisitor& v) override {
        v("_joint", _joint);
        v("_camera", _camera);
    }
    void Inject(Platform::Injector& in) override;

    // The rig in use, or null.
    static CameraController* Current();
    static void SetCurrent(CameraController* controller);
    // With no current rig, makes the first one under the active scene's root objects current.
    static void FindController();

    // The joint's right and forward axes on the ground (x, z), normalised.
    Platform::Vector2 XAxis() const;
    Platform::Vector2 ZAxis() const;
    // The smoothed yaw offset over DynamicYawOffset; 0 while DynamicYawOffset is 0.
    float YawOffset() const;
    // The camera component on the camera object; null when it has none.
    Platform::Camera* Camera() const { return _cameraComponent.Get(); }
    const CameraValues& Data() const { return _data; }

    void SetData(const CameraData& data, bool forced);
    void SetZoomScale(float scale);
    void SetYawOffset(float yawOffset);
    void SetFovMult(float fovMult);
    void SetOffset(float offset);

    void SetJoint(Platform::Transform* joint) { _joint = joint; }
    void SetCameraTransform(Platform::Transform* camera);

    // The rig step: advances the blend and the smoothers by dt and poses the joint and the camera.
    void Step(float deltaTime);

protected:
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void ApplyPose();

    Platform::Ref<Platform::Transform> _joint;
    Platform::Ref<Platform::Transform> _camera;
    Platform::Ref<Platform::Camera> _cameraComponent;
    const Services::CameraService::Settings* _settings = nullptr;
    CameraValues _data;
    SmoothValue _zoomScale{1.0f, 1.0f};
    SmoothValue _yawOffset{0.0f, 0.0f};
    SmoothValue _fovMult{0.0f, 0.0f};
    SmoothValue _offset{0.0f, 0.0f};
    // The camera's pose from the last rig step, before any shake.
    Platform::Vector3 _cameraPosition{0.0f};
    Platform::Quaternion _cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Until the first rig step the designer's camera pose stands.
    bool _posed = false;
};

} // namespace Quorvane
