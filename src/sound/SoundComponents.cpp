/*
 * Ties component names to the classes that implement them, for the sound service, the controls for
 * volume and mute, and the components that play sounds.
 */
#include "sound/SoundComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"
#include "sound/ButtonClickSound.h"
#include "sound/HordeSound.h"
#include "sound/SoundMuteToggle.h"
#include "sound/SoundOnCollision.h"
#include "sound/SoundOnEvent.h"
#include "sound/SoundService.h"
#include "sound/SoundVolumeSlider.h"
#include "sound/SpeedLoopSound.h"
#include "sound/TruckSound.h"
#include "sound/ZombieSound.h"

namespace Quorvane {

// Scene and template files refer to a component by the string given here, so a class can be
// renamed while its string has to stay as the files have it.
void RegisterSoundComponents(Platform::ComponentRegistry& registry) {
    // The one platform class in the list; the others are the game's own.
    registry.Register<Platform::AudioSource>("AudioSource");
    registry.Register<Services::SoundService>("SoundService");
    registry.Register<SoundVolumeSlider>("SoundVolumeSlider");
    registry.Register<SoundMuteToggle>("SoundMuteToggle");
    registry.Register<SpeedLoopSound>("SpeedLoopSound");
    registry.Register<TruckSound>("TruckSound");
    registry.Register<SoundOnCollision>("SoundOnCollision");
    registry.Register<SoundOnEvent>("SoundOnEvent");
    registry.Register<ZombieSound>("ZombieSound");
    registry.Register<HordeSound>("HordeSound");
    registry.Register<ButtonClickSound>("ButtonClickSound");
}

} // namespace Quorvane
