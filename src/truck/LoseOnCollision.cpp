/*
 * Looks up its TruckView on creation and answers a counting collision by running the lose command
 * with the Collision reason.
 */
#include "truck/LoseOnCollision.h"

#include "core/BaseCommandExtensions.h"
#include "core/LoseCommand.h"
#include "platform/di/Injector.h"
#include "truck/TruckView.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void LoseOnCollision::Inject(Platform::Injector& in) {
    in(_loseCommand);
}

TruckView* LoseOnCollision::Truck() const {
    return _truck.Get();
}

void LoseOnCollision::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _truck);
}

void LoseOnCollision::HandleCollision(const Platform::Collision&) {
    // The pointer is null until Inject has run; a collision before that is passed over.
    if (_loseCommand != nullptr) {
        Commands::BaseCommandExtensions::Execute(*_loseCommand, Services::FailReason::Collision);
    }
}

} // namespace Quorvane
