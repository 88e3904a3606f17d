/*
 * Keeps a toggle and the saved haptics setting equal in both directions. A player's change goes
 * from the toggle through Enable into the user data service, while Update copies the saved value
 * back whenever the two differ.
 */
#include "ui/HapticEnabler.h"

#include "core/UserDataService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/ui/Toggle.h"

namespace Quorvane {

void HapticEnabler::Fields(Platform::FieldVisitor& v) {
    v("_hapticToggle", _hapticToggle);
}

void HapticEnabler::Inject(Platform::Injector& in) {
    in(_userDataService);
}

void HapticEnabler::Start() {
    Platform::Toggle* toggle = _hapticToggle.Get();
    if (toggle == nullptr || _userDataService == nullptr) {
        return;
    }
    // Showing the saved value is no change to save.
    toggle->SetIsOnWithoutNotify(_userDataService->HapticEnabled());
    // Subscribed after the first value is shown, so Enable handles only later changes.
    _changed = toggle->OnValueChanged.Subscribe([this](bool on) { Enable(on); });
}

void HapticEnabler::Update() {
    Platform::Toggle* toggle = _hapticToggle.Get();
    if (toggle != nullptr && _userDataService != nullptr &&
        toggle->IsOn() != _userDataService->HapticEnabled()) {
        // Set without notifying, or the correction would come back through Enable as if the player
        // had made it.
        toggle->SetIsOnWithoutNotify(_userDataService->HapticEnabled());
    }
}

void HapticEnabler::Enable(bool enable) {
    if (_userDataService != nullptr) {
        _userDataService->SetHapticEnabled(enable);
    }
}

} // namespace Quorvane
