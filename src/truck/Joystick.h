#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace Platform {
class CanvasGroup;
class RectTransform;
} // namespace Platform

namespace Quorvane {

namespace Services {
class TruckService;
}

// The absolute steering control: the finger's horizontal travel from where it went down moves the
// truck's target across the road, `_width` pixels for the whole road width. Releasing the finger
// leaves the target where the truck really is, so it stops turning there.
class Joystick final : public Platform::Behaviour,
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

    // One flag for every Joystick: set when one is enabled, cleared when one is disabled.
    static bool Activated() { return _activated; }

    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }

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
    float _width = 400.0f;
    Services::TruckService* _truckService = nullptr;
    float _startX = 0.0f;
    float _startPos = 0.0f;
};

} // namespace Quorvane
