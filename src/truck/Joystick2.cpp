#include "truck/Joystick2.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "truck/TruckController.h"
#include "truck/TruckService.h"
#include "truck/TruckView.h"

#include <cmath>

namespace Quorvane {

void Joystick2::Fields(Platform::FieldVisitor& v) {
    v("_body", _body);
    v("_stick", _stick);
    v("_canvasGroup", _canvasGroup);
    v("_width", _width);
    v("_returnSpeed", _returnSpeed);
    v("_sensitivity", _sensitivity);
}

void Joystick2::Inject(Platform::Injector& in) {
    in(_truckService);
}

void Joystick2::Awake() {
    if (_width <= 0.0f) {
        Platform::Log::ErrorFormat(
            "Joystick2 on '{}': _width must be greater than 0 (is {}); it does not steer", Name(), _width);
    }
}

void Joystick2::OnEnable() {
    _activated = true;
}

void Joystick2::OnDisable() {
    _activated = false;
}

void Joystick2::OnPointerDown(const Platform::PointerEventData& eventData) {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(1.0f);
    }
    _startX = eventData.position.x;
    OnDrag(eventData);
}

void Joystick2::OnDrag(const Platform::PointerEventData& eventData) {
    Touched();
    const float offset = eventData.position.x - _startX;
    _offset.Force(offset);
    if (std::fabs(offset) > _width) {
        // The anchor is dragged along, keeping the finger at the limit from it.
        const float limited = std::copysign(_width * _sensitivity, offset);
        _offset.Force(limited);
        _startX += offset - limited;
    }
}

void Joystick2::OnPointerUp(const Platform::PointerEventData&) {
    if (Platform::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
    }
    _offset.SetTarget(0.0f);
    const TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr;
    TruckController* controller = _truckService != nullptr ? _truckService->Controller() : nullptr;
    if (truck != nullptr && controller != nullptr) {
        controller->SetPositionOnRoad(truck->RealRoadLane());
    }
}

void Joystick2::Update() {
    _offset.SetSpeed(_returnSpeed);
    _offset.Update(Platform::Time::DeltaTime());

    const TruckView* truck = _truckService != nullptr ? _truckService->Truck() : nullptr;
    TruckController* controller = _truckService != nullptr ? _truckService->Controller() : nullptr;
    if (truck != nullptr && controller != nullptr && _width > 0.0f) {
        controller->SetPositionOnRoad(_offset.Value() / _width + truck->RealRoadLane());
    }

    Platform::RectTransform* body = _body.Get();
    Platform::RectTransform* stick = _stick.Get();
    if (body == nullptr || stick == nullptr) {
        return;
    }
    body->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, _width + stick->Size().x);
    body->SetAnchoredPosition(Platform::Vector2(_startX, body->AnchoredPosition().y));
    stick->SetAnchoredPosition(Platform::Vector2(_offset.Value(), 0.0f));
}

} // namespace Quorvane
