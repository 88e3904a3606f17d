#pragma once

#include "platform/core/Ref.h"
#include "platform/di/IFactory.h"
#include "truck/DoSomethingOnCollide.h"

namespace Quorvane {

class TruckView;

namespace Commands {
class LoseCommand;
}

// Loses the run with Collision on a counting collision (by default only the first).
class LoseOnCollision final : public DoSomethingOnCollide {
public:
    void Inject(Platform::Injector& in) override;

    TruckView* Truck() const;

protected:
    void Awake() override;
    void HandleCollision(const Platform::Collision& collision) override;

private:
    // Injected.
    Platform::IFactory<Commands::LoseCommand>* _loseCommand = nullptr;

    Platform::Ref<TruckView> _truck;
};

} // namespace Quorvane
