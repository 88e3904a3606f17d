/*
 * Binds each component class of the truck to a text name in the registry it is given. It keeps no
 * state of its own; the pairs live in the registry, so this call has to come before a scene that
 * uses these names is loaded. A component added to the truck needs both its include and its line
 * here.
 */
#include "truck/TruckComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "truck/BaitView.h"
#include "truck/BoostView.h"
#include "truck/CarView.h"
#include "truck/CenterOfMass.h"
#include "truck/CruiseControl.h"
#include "truck/DestroyWhenTooFarFromTruck.h"
#include "truck/DisableCarOnCollision.h"
#include "truck/Discarder.h"
#include "truck/DissolveHideOnCollision.h"
#include "truck/DriftController.h"
#include "truck/DriftView.h"
#include "truck/DropRotation.h"
#include "truck/EnableParticleOnWheelColliderGrounded.h"
#include "truck/HeightLoseController.h"
#include "truck/Joystick.h"
#include "truck/Joystick2.h"
#include "truck/LimitRotation.h"
#include "truck/LoseOnCollision.h"
#include "truck/ModifyCenterOfMass.h"
#include "truck/OverspeedView.h"
#include "truck/ShowWhenJoystickActivated.h"
#include "truck/SparksController.h"
#include "truck/SpeedBoostView.h"
#include "truck/SpeedPopupTrigger.h"
#include "truck/SteeringAngleView.h"
#include "truck/StopSignalView.h"
#include "truck/Suspension.h"
#include "truck/SwitchObjectsOnCollision.h"
#include "truck/TrafficCarController.h"
#include "truck/TruckCollisionDeathController.h"
#include "truck/TruckController.h"
#include "truck/TruckExplosionController.h"
#include "truck/TruckFallController.h"
#include "truck/TruckFollowController.h"
#include "truck/TruckView.h"
#include "truck/WheelView.h"

namespace Quorvane {

// Each string repeats its class name exactly. Scene files refer to the string, not to the C++
// type, so renaming a class while keeping its string leaves existing scenes readable, whereas
// changing a string cuts off the scenes that still use the old one.
void RegisterTruckComponents(Platform::ComponentRegistry& registry) {
    registry.Register<TruckView>("TruckView");
    // The base class is registered as a component in its own right, because the truck uses it
    // directly with the default lane and gears.
    registry.Register<TruckController>("TruckController");
    registry.Register<BaitView>("BaitView");
    registry.Register<TruckExplosionController>("TruckExplosionController");
    registry.Register<TruckCollisionDeathController>("TruckCollisionDeathController");
    registry.Register<TruckFallController>("TruckFallController");
    registry.Register<HeightLoseController>("HeightLoseController");
    registry.Register<LoseOnCollision>("LoseOnCollision");
    registry.Register<DisableCarOnCollision>("DisableCarOnCollision");
    // Joystick and Joystick2 are separate types under separate names, so a scene chooses between
    // them by name.
    registry.Register<Joystick>("Joystick");
    registry.Register<Joystick2>("Joystick2");
    registry.Register<CruiseControl>("CruiseControl");
    registry.Register<SteeringAngleView>("SteeringAngleView");
    registry.Register<ShowWhenJoystickActivated>("ShowWhenJoystickActivated");
    registry.Register<WheelView>("WheelView");
    registry.Register<ModifyCenterOfMass>("ModifyCenterOfMass");
    registry.Register<CenterOfMass>("CenterOfMass");
    registry.Register<LimitRotation>("LimitRotation");
    registry.Register<Suspension>("Suspension");
    registry.Register<DestroyWhenTooFarFromTruck>("DestroyWhenTooFarFromTruck");
    registry.Register<TruckFollowController>("TruckFollowController");
    registry.Register<DriftController>("DriftController");
    registry.Register<DriftView>("DriftView");
    registry.Register<CarView>("CarView");
    // Derives from TruckController but needs its own entry: the template argument fixes the type
    // that belongs to the name, and the base entry would not give a car its lane, gears and launch
    // delay.
    registry.Register<TrafficCarController>("TrafficCarController");
    registry.Register<BoostView>("BoostView");
    registry.Register<Discarder>("Discarder");
    registry.Register<DissolveHideOnCollision>("DissolveHideOnCollision");
    registry.Register<DropRotation>("DropRotation");
    registry.Register<EnableParticleOnWheelColliderGrounded>("EnableParticleOnWheelColliderGrounded");
    registry.Register<OverspeedView>("OverspeedView");
    registry.Register<SparksController>("SparksController");
    registry.Register<SpeedBoostView>("SpeedBoostView");
    registry.Register<SpeedPopupTrigger>("SpeedPopupTrigger");
    registry.Register<StopSignalView>("StopSignalView");
    registry.Register<SwitchObjectsOnCollision>("SwitchObjectsOnCollision");
}

} // namespace Quorvane
