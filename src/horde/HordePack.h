#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Quorvane {

class ZombieView;
namespace Services {
class PopupService;
}

// A designer's group of standing zombies: killing all of them within the period (real time)
// shows the nice-kill popup.
class HordePack final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Inject(Platform::Injector& in) override;

    int Deaths() const { return _deaths; }

protected:
    void Awake() override;

private:
    void Member_Died();

    std::vector<Platform::Ref<ZombieView>> _zombies;
    float _period = 0.5f;
    float _firstDeath = 0.0f;
    int _deaths = 0;
    std::vector<Platform::Subscription> _subscriptions;
    Services::PopupService* _popupService = nullptr;
};

} // namespace Quorvane
