#include "truck/Joystick.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/di/Injector.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "truck/TruckController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

namespace Quorvane {

void Joystick::Fields(Platform::FieldVisitor& v) {
    v("_body", _body);
    v("_stick", _stick);
    v("_canvasGroup", _canvasGroup);
    v("_width", _width);
}

void Joystick::Inject(Platform::Injector& in) {
    in(_truckService);
}

void Joystick::Awake() {
    if (_width <= 0.0f) {
        Platform::Log::ErrorFormat(
            "Joystick on '{}': _width must be greater than 0 (is {}); it does not steer", Name(), _width);
    }
}

void Joystick::OnEnable() {
    _activated = true;
}

void Joystick::OnDisable() {
    _activated = false;
}

void Joystick::OnPointerDown(const Platform::PointerEventData& eventData) {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(1.0f);
    }
    _startX = eventData.position.x;
    if (const TruckController* controller =
            _truckService != nullptr ? _truckService->Controller() : nullptr) {
        _startPos = controller->RoadLane();
    }
    OnDrag(eventData);
}

void Joystick::OnDrag(const Platform::PointerEventData& eventData) {
    Touched();
    TruckController* controller = _truckService != nullptr ? _truckService->Controller() : nullptr;
    if (controller == nullptr || _width <= 0.0f) {
        return;
    }
    controller->SetPositionOnRoad((eventData.position.x - _startX) * 2.0f / _width + _startPos);
}

void Joystick::OnPointerUp(const Platform::PointerEventData&) {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
    }
    const TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr;
    TruckController* controller = _truckService != nullptr ? _truckService->Controller() : nullptr;
    if (truck != nullptr && controller != nullptr) {
        controller->SetPositionOnRoad(truck->RealRoadLane());
    }
}

void Joystick::Update() {
    const TruckController* controller = _truckService != nullptr ? _truckService->Controller() : nullptr;
    if (_truckService == nullptr || _truckService->Truck() == nullptr || controller == nullptr) {
        return;
    }
    Platform::RectTransform* body = _body.Get();
    Platform::RectTransform* stick = _stick.Get();
    if (body == nullptr || stick == nullptr) {
        return;
    }
    // The knob travels the track's inner `_width`, left edge at -1, right edge at +1.
    body->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, _width + stick->Size().x);
    stick->SetAnchoredPosition(Platform::Vector2(_width * (controller->RoadLane() + 1.0f) * 0.5f, 0.0f));
}

} // namespace Quorvane
