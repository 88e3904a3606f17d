#pragma once

#include "platform/core/Ref.h"
#include "truck/DoSomethingOnCollide.h"

namespace Quorvane {

class TruckView;

// Cripples the vehicle on its object on a counting collision (by default only the first): the
// engine dies (lose objects on, Neutral) and, if asked, the steering locks. The run goes on.
class DisableCarOnCollision final : public DoSomethingOnCollide {
public:
    void Fields(Platform::FieldVisitor& v) override;

    TruckView* Truck() const;

protected:
    void Awake() override;
    void HandleCollision(const Platform::Collision& collision) override;

private:
    // Designer.
    bool _disableEngine = true;
    bool _disableSteering = false;

    Platform::Ref<TruckView> _truck;
};

} // namespace Quorvane
