#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/di/IFactory.h"

namespace Quorvane {

class TruckView;

namespace Commands {
class LoseCommand;
}

namespace Services {
class RoadPathService;
}

// Watches the truck on its object drop below the road: once its root is more than _loseHeight
// (a negative height) below the road path at its own path position, the run is lost with Fall, or,
// without _loseOnFall, the truck only rolls on in Neutral. Triggers once.
class TruckFallController final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    bool Losed() const { return _losed; }
    bool LoseOnFall() const { return _loseOnFall; }
    float LoseHeight() const { return _loseHeight; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Designer.
    bool _loseOnFall = false;
    float _loseHeight = -5.0f;

    // Injected.
    Services::RoadPathService* _roadPathService = nullptr;
    Platform::IFactory<Commands::LoseCommand>* _loseCommand = nullptr;

    Platform::Ref<TruckView> _truck;
    bool _losed = false;
};

} // namespace Quorvane
