/*
 * Keeps a toggle and the sound service's mute state in step, in both directions.
 */
#include "sound/SoundMuteToggle.h"

#include "platform/di/Injector.h"
#include "platform/ui/Toggle.h"
#include "sound/SoundService.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void SoundMuteToggle::Inject(Platform::Injector& in) {
    in(_sound);
}

void SoundMuteToggle::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _toggle);
}

// Runs after Awake, which looks up the toggle.
void SoundMuteToggle::Start() {
    if (!_toggle || _sound == nullptr) {
        return;
    }
    _toggle.Get()->SetIsOnWithoutNotify(_sound->Muted());
    _clicked = _toggle.Get()->OnValueChanged.Subscribe([this](bool on) { _sound->SetMuted(on); });
    _changed = _sound->Changed.Subscribe([this] {
        if (Platform::Toggle* toggle = _toggle.Get()) {
            // Set without notifying, or the toggle's own handler would call SetMuted again in
            // answer to the service's change.
            toggle->SetIsOnWithoutNotify(_sound->Muted());
        }
    });
}

} // namespace Quorvane
