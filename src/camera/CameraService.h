#pragma once

#include "camera/ConstantOrCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/math/Math.h"
#include "platform/render/ShaderGlobals.h"
#include "truck/TruckService.h"
#include "util/FuncEase.h"
#include "util/SmoothValue.h"
#include "util/TweenScaleFunc.h"

namespace Quorvane::Services {

class RoadPathService;
class RoadService;

// Where the camera rig stands and which placement it shows. Every frame it carries the rig's root
// along the road with the truck (never back when the truck rolls back), turns it to the road,
// feeds the truck's speed into the rig's field of view and pivot offset, and writes the world
// bend globals "_Bend" and "_BendH" (the road is straight in the scene; the bend is all shader).
// The rig is whichever CameraController is current; this service never keeps it.
class CameraService final : public Platform::Behaviour {
public:
    class Settings {
    public:
        // One camera placement, and how a blend into it runs.
        class CameraData {
        public:
            float Yaw() const { return _yaw; }
            // Downward tilt of the joint.
            float Pitch() const { return _pitch; }
            // Camera distance along the joint's z at zoom scale 1 (negative is behind the joint).
            float Distancing() const { return _distancing; }
            // Camera distance at zoom scale 0.
            float MinDistancing() const { return _minDistancing; }
            // The joint's offset from the rig's origin, in the rig's frame.
            const Platform::Vector3& Offset() const { return _offset; }
            void SetOffset(const Platform::Vector3& offset) { _offset = offset; }
            // Apply Offset in full instead of scaling it with the truck's speed.
            bool IgnoreSpeed() const { return _ignoreSpeed; }
            // Seconds a blend into this placement takes.
            float Duration() const { return _duration; }
            void SetDuration(float seconds) { _duration = seconds; }
            EaseFunction TransitionFunc() const { return GetFunc(_function, _ease); }

            // A copy to edit without touching the shared record.
            CameraData Clone() const { return *this; }

            template <class V>
            void Fields(V& v) {
                v("_yaw", _yaw);
                v("_pitch", _pitch);
                v("_distancing", _distancing);
                v("_minDistancing", _minDistancing);
                v("_offset", _offset);
                v("_ignoreSpeed", _ignoreSpeed);
                v("_duration", _duration);
                v("_function", _function);
                v("_ease", _ease);
            }

        private:
            float _yaw = 0.0f;
            float _pitch = 65.0f;
            float _distancing = -30.0f;
            float _minDistancing = -15.0f;
            Platform::Vector3 _offset{0.0f};
            bool _ignoreSpeed = false;
            float _duration = 3.0f;
            TweenScaleFunc _function = TweenScaleFunc::Linear;
            FuncEase _ease = FuncEase::EaseInOut;
        };

        // Constant corrections on top of whatever placement is shown.
        class OffsetCameraData {
        public:
            float Yaw() const { return _yaw; }
            float Pitch() const { return _pitch; }
            float Roll() const { return _roll; }
            float Distancing() const { return _distancing; }

            template <class V>
            void Fields(V& v) {
                v("_yaw", _yaw);
                v("_pitch", _pitch);
                v("_roll", _roll);
                v("_distancing", _distancing);
            }

        private:
            float _yaw = 0.0f;
            float _pitch = 0.0f;
            float _roll = 0.0f;
            float _distancing = 0.0f;
        };

        Settings() : _fov(ConstantOrCurve::Linear01()) {}

        const OffsetCameraData& Offsets() const { return _offsets; }
        // Placement while driving.
        const CameraData& Main() const { return _main; }
        // Placement at launch, from which the rig blends into Main.
        const CameraData& Start() const { return _start; }
        const CameraData& End() const { return _end; }
        const CameraData& Death() const { return _death; }
        // Scale of the rig's yaw offset.
        float DynamicYawOffset() const { return _dynamicYawOffset; }
        // Speed of the rig's smoothed inputs.
        float RotateSpeed() const { return _rotateSpeed; }
        // Kept for the designers' data; nothing reads it.
        float FovChangeSpeed() const { return _fovChangeSpeed; }
        // Field of view at zero truck speed, degrees.
        float FovAt0() const { return _fovAt0; }
        // What full truck speed adds to FovAt0.
        float FovOffset() const { return _fovAt1 - _fovAt0; }
        // Smoothed speed ratio to the share of FovOffset added to FovAt0.
        const ConstantOrCurve& Fov() const { return _fov; }
        // The horizon's bend, written to "_Bend".
        float Bend() const { return _bend; }
        // Scale of the road's horizontal bend written to "_BendH".
        float BendH() const { return _bendH; }

        template <class V>
        void Fields(V& v) {
            v("_offsets", _offsets);
            v("_main", _main);
            v("_start", _start);
            v("_end", _end);
            v("_death", _death);
            v("_dynamicYawOffset", _dynamicYawOffset);
            v("_rotateSpeed", _rotateSpeed);
            v("_fovChangeSpeed", _fovChangeSpeed);
            v("_fovAt0", _fovAt0);
            v("_fovAt1", _fovAt1);
            v("_fov", _fov);
            v("_bend", _bend);
            v("_bendH", _bendH);
        }

    private:
        OffsetCameraData _offsets;
        CameraData _main;
        CameraData _start;
        CameraData _end;
        CameraData _death;
        float _dynamicYawOffset = 0.0f;
        float _rotateSpeed = 3.0f;
        float _fovChangeSpeed = 3.0f;
        float _fovAt0 = 23.0f;
        float _fovAt1 = 45.0f;
        ConstantOrCurve _fov;
        float _bend = -0.3f;
        float _bendH = -0.3f;
    };

    void Inject(Platform::Injector& in) override;

    // Launch: the rig jumps to Start and blends into Main over Main's duration; the follow starts
    // again from the road's first sample.
    void SetStartData();
    void SetEndData();
    void SetDeathData();

    // Furthest path position of the truck since the last launch.
    float LastTruckSplinePosition() const { return _lastTruckSplinePosition; }
    // The rig's smoothed world position, per axis.
    const SmoothValue& ControllerX() const { return _controllerX; }
    const SmoothValue& ControllerY() const { return _controllerY; }
    const SmoothValue& ControllerZ() const { return _controllerZ; }

protected:
    void Update() override;

private:
    // Once per frame: carry the rig along with the truck and write the bend globals.
    void Follow(float deltaTime);

    TruckService* _truckService = nullptr;
    const TruckService::Settings* _truckSettings = nullptr;
    RoadService* _roadService = nullptr;
    const Settings* _settings = nullptr;
    RoadPathService* _roadPathService = nullptr;
    float _lastTruckSplinePosition = 0.0f;
    SmoothValue _controllerX{0.0f, 0.0f};
    SmoothValue _controllerY{0.0f, 0.0f};
    SmoothValue _controllerZ{0.0f, 0.0f};
    Platform::ShaderGlobals::Id _bendId = Platform::ShaderGlobals::PropertyToId("_Bend");
    Platform::ShaderGlobals::Id _bendHId = Platform::ShaderGlobals::PropertyToId("_BendH");
};

} // namespace Quorvane::Services
