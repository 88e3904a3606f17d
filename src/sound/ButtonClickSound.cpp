/*
 * Plays a sound on a button's click, with both components found on creation.
 */
#include "sound/ButtonClickSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void ButtonClickSound::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _source);
    ComponentExtensions::FindAndAssignComponent(*this, _button);
    if (Platform::Button* button = _button.Get()) {
        // The source is fetched at each click, so a click without one is simply silent.
        _clicked = button->OnClick.Subscribe([this] {
            if (Platform::AudioSource* source = _source.Get()) {
                source->Play();
            }
        });
    }
}

} // namespace Quorvane
