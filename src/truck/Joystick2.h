#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "util/SmoothValue.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
} // namespace Platform

namespace Quorvane {

namespace Services {
class TruckService;
}

// The relative steering control: the finger's offset from its anchor puts the truck's target that
// many road half-widths (`_width` pixels each) beside where the truck really is, so a finger held
// aside keeps the truck moving that way. The anchor follows a finger that goes too far; after
// release the offset springs back to 0.
class Joystick2 final : public Platform::Behaviour,
                        public Platform::IPointerDownHandler,
                        public Platform::IDragHandler,
                        public Platform::IPointerUpHandler {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    void OnPointerDown(const Platform::PointerEventData& eventData) override;
    void OnDrag(const Platform::PointerEventData& eventData) override;
    void OnPointerUp(const Platform::PointerEventData& eventData) override;

    // Raised on every drag, the touch-down's included.
    Platform::Event<> Touched;

    // One flag for every Joystick2: set when one is enabled, cleared when one is disabled.
    static bool Activated() { return _activated; }

    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    float ReturnSpeed() const { return _returnSpeed; }
    void SetReturnSpeed(float speed) { _returnSpeed = speed; }
    float Sensitivity() const { return _sensitivity; }
    void SetSensitivity(float sensitivity) { _sensitivity = sensitivity; }
    // The anchor's screen x and the finger's offset from it, in screen pixels.
    float StartX() const { return _startX; }
    const SmoothValue& Offset() const { return _offset; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline bool _activated = false;

    Platform::Ref<Platform::RectTransform> _body;
    Platform::Ref<Platform::RectTransform> _stick;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    float _width = 150.0f;
    float _returnSpeed = 0.5f;
    float _sensitivity = 1.0f;
    Services::TruckService* _truckService = nullptr;
    float _startX = 0.0f;
    SmoothValue _offset{0.0f, 0.0f};
};

} // namespace Quorvane
