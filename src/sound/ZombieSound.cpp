/*
 * Subscribes in Awake to the death of a zombie found through the parents, and plays the squash
 * when it is raised; without a zombie nothing is subscribed.
 */
#include "sound/ZombieSound.h"

#include "horde/ZombieView.h"
#include "platform/audio/AudioSource.h"
#include "util/ComponentExtensions.h"

namespace Quorvane {

void ZombieSound::Awake() {
    ComponentExtensions::FindAndAssignComponent(*this, _squash);
    ComponentExtensions::FindAndAssignComponentInParent(*this, _zombie);
    if (ZombieView* zombie = _zombie.Get()) {
        _died = zombie->Died.Subscribe([this](ZombieView&) {
            if (Platform::AudioSource* squash = _squash.Get()) {
                squash->Play();
            }
        });
    }
}

} // namespace Quorvane
