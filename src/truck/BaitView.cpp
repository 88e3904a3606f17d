#include "truck/BaitView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "road/RoadPathService.h"
#include "truck/TruckController.h"
#include "truck/TruckView.h"

namespace Quorvane {

void BaitView::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
}

void BaitView::Inject(Platform::Injector& in) {
    in(_roadPathService, _settings, _roadSettings);
}

void BaitView::SetSplinePosition(float splinePos) {
    _splinePosition = splinePos;
    const TruckController* controller = _controller.Get();
    const Services::Lane lane = controller != nullptr ? controller->Lane() : Services::Lane::Passing;
    GetTransform().SetPositionAndRotation(_roadPathService->WorldPosition(splinePos, lane),
                                          _roadPathService->WorldLookRotation(splinePos, lane));
}

TruckController* BaitView::Controller() const {
    return _controller.Get();
}

void BaitView::SetController(TruckController* controller) {
    _controller = controller;
}

Platform::Vector3 BaitView::Target() const {
    const Platform::Transform* target = _target.Get();
    return target != nullptr ? target->Position() : GetTransform().Position();
}

void BaitView::Start() {
    PlaceAtStart();
}

void BaitView::PlaceAtStart() {
    // A traffic car wakes with its level, possibly before the level's road path has registered.
    _placed = _roadPathService->PathController() != nullptr;
    if (_placed) {
        const TruckController* controller = _controller.Get();
        SetSplinePosition(controller != nullptr ? controller->BaitStartSplinePosition() : 0.0f);
    }
}

void BaitView::Update() {
    Follow();
}

void BaitView::BeforePhysicsStep() {
    // At a low frame rate several physics steps run between frame updates; from the second on, the
    // truck has moved since the bait last did, and a bait left behind could end up beside or behind
    // the hood and turn the truck off the road.
    if (_stepsSinceFollow > 0 && IsActiveAndEnabled()) {
        Follow();
    }
    ++_stepsSinceFollow;
}

void BaitView::Follow() {
    _stepsSinceFollow = 0;
    const TruckController* controller = _controller.Get();
    const TruckView* truck = controller != nullptr ? controller->Truck() : nullptr;
    if (truck == nullptr || _frozen) {
        return;
    }
    if (!_placed) {
        PlaceAtStart();
        if (!_placed) {
            return;
        }
    }
    // Slide along the road until the bait hangs its distance ahead of the hood.
    const Platform::Vector3 hood = truck->HoodPosition();
    const float distance = Platform::Math::Distance(GetTransform().Position(), hood);
    SetSplinePosition(_splinePosition + _settings->BaitDistance() - distance);

    if (Platform::Transform* target = _target.Get()) {
        // The truck's side just reaches the road edge at RoadLane ±1.
        const float across =
            controller->RoadLane() * (_roadSettings->RoadWidth() - _settings->TruckWidth()) * 0.5f;
        target->SetLocalPosition(
            Platform::Vector3(across, hood.y - truck->GetTransform().Position().y, 0.0f));
    }
}

} // namespace Quorvane
