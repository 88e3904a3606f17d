/*
 * Counts the deaths in a fixed group of zombies and shows a popup when the last one follows the
 * first quickly enough.
 */
#include "horde/HordePack.h"

#include "horde/ZombieView.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/di/Injector.h"
#include "ui/PopupService.h"

namespace Quorvane {

void HordePack::Fields(Platform::FieldVisitor& v) {
    v("_zombies", _zombies);
    v("_period", _period);
}

void HordePack::Inject(Platform::Injector& in) {
    in(_popupService);
}

void HordePack::Awake() {
    _subscriptions.reserve(_zombies.size());
    for (const Platform::Ref<ZombieView>& zombie : _zombies) {
        if (ZombieView* unit = zombie.Get()) {
            _subscriptions.push_back(unit->Died.Subscribe([this](ZombieView&) { Member_Died(); }));
        }
    }
}

void HordePack::Member_Died() {
    const float now = Platform::Time::RealtimeSinceStartup();
    if (_deaths == 0) {
        _firstDeath = now;
    }
    ++_deaths;
    // The count only grows, so equality holds once at most. With a period of 0.5, first and last
    // deaths at 10.0 and 10.4 s qualify, 10.0 and 10.5 do not.
    if (_deaths == static_cast<int>(_zombies.size()) && now - _firstDeath < _period &&
        _popupService != nullptr) {
        _popupService->ShowNiceKill();
    }
}

} // namespace Quorvane
