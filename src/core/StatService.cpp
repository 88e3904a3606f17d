#include "core/StatService.h"

#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "road/RoadPathController.h"

#include <algorithm>

namespace Quorvane::Services {

float StatService::TimeSinceLevelStarted() const {
    return Platform::Time::RealtimeSinceStartup() - _levelStartTime;
}

float StatService::LevelLength() const {
    const RoadPathController* controller = _controller.Get();
    return controller != nullptr ? controller->FinishPosition() - controller->StartPosition() : 0.0f;
}

void StatService::Drop() {
    _controller.Reset();
    _levelStartTime = 0.0f;
    _zombieSlain = 0;
    _zombieTotal = 0;
    _zombieInHorde = 0;
    _pizzaCount = 0;
    _levelProgress = 0.0f;
    _lastChunkIndex = 0;
}

void StatService::LevelStart(RoadPathController& controller) {
    _controller = Platform::Ref<RoadPathController>(controller);
    _levelStartTime = Platform::Time::RealtimeSinceStartup();
    LevelStarted.Raise();
}

void StatService::SetTruckZPosition(float distance) {
    const RoadPathController* controller = _controller.Get();
    if (controller == nullptr) {
        return;
    }
    const float start = controller->StartPosition();
    const float length = controller->FinishPosition() - start;
    if (length > 0.0f) {
        _levelProgress = Platform::Math::Clamp01((distance - start) / length);
    } else {
        // A path whose finish is at its start: the truck is either before it or past it.
        _levelProgress = distance >= start ? 1.0f : 0.0f;
    }
}

void StatService::RemovePizza(int count) {
    _pizzaCount = std::max(0, _pizzaCount - count);
}

} // namespace Quorvane::Services
