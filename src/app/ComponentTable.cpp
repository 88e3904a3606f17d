/*
 * Fills a component registry with the types that scenes can create by name. Engine types and small
 * utilities are registered here one by one, while larger groups such as physics, UI, road and
 * horde add their own through a function that receives the same registry. GameHost::Start runs
 * this before it loads the first scene, because a scene's components are looked up by these names.
 */
#include "app/ComponentTable.h"

#include "UnSec/UnSecComponents.h"
#include "camera/CameraComponents.h"
#include "core/CoreComponents.h"
#include "core/FlowComponents.h"
#include "core/MainSceneLauncher.h"
#include "finish/FinishComponents.h"
#include "horde/HordeComponents.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sdk/CameraShake.h"
#include "platform/sdk/HapticSource.h"
#include "platform/ui/UiComponents.h"
#include "road/RoadComponents.h"
#include "skins/SkinsComponents.h"
#include "sound/SoundComponents.h"
#include "truck/TruckComponents.h"
#include "util/DestroyOnParticleFinish.h"
#include "util/DisableIfReleaseBuild.h"
#include "util/EnableBy3Fingers.h"
#include "util/EnableIfEditor.h"
#include "util/InstantiateOnEnable.h"
#include "util/ToggleByKey.h"

namespace Quorvane {

// Adds to whatever registry it is given and keeps no state of its own.
void ComponentTable::RegisterAll(Platform::ComponentRegistry& registry) {
    using namespace Platform;
    RegisterPhysicsComponents(registry);
    // The text is the name used in scene and template files, so renaming a C++ class must leave it
    // alone unless those files change too.
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<CameraShake>("CameraShake");
    registry.Register<HapticSource>("HapticSource");
    RegisterUiComponents(registry);

    // Utility components have no group function, so a new one needs its own line here.
    registry.Register<DestroyOnParticleFinish>("DestroyOnParticleFinish");
    registry.Register<DisableIfReleaseBuild>("DisableIfReleaseBuild");
    registry.Register<EnableBy3Fingers>("EnableBy3Fingers");
    registry.Register<EnableIfEditor>("EnableIfEditor");
    registry.Register<InstantiateOnEnable>("InstantiateOnEnable");
    registry.Register<ToggleByKey>("ToggleByKey");

    UnSec::RegisterUnSecComponents(registry);
    RegisterCoreComponents(registry);
    RegisterRoadComponents(registry);
    RegisterTruckComponents(registry);
    RegisterHordeComponents(registry);
    RegisterFinishComponents(registry);
    RegisterFlowComponents(registry);
    RegisterCameraComponents(registry);
    RegisterSkinsComponents(registry);
    RegisterSoundComponents(registry);
    // Registered singly, apart from the core and flow groups, although its header also lives in
    // core.
    registry.Register<MainSceneLauncher>("MainSceneLauncher");
}

} // namespace Quorvane
