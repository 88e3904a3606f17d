#pragma once

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace Platform {

// The names scene files use for the physics components.
inline constexpr const char* PhysicsComponentNames[] = {"Rigidbody",       "BoxCollider",  "SphereCollider",
                                                        "CapsuleCollider", "MeshCollider", "WheelCollider",
                                                        "HingeJoint"};

// Makes the physics components known to scene files. Header-only, so that the physics module does
// not link the asset module: whoever owns a registry links both.
inline void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>(PhysicsComponentNames[0]);
    registry.Register<BoxCollider>(PhysicsComponentNames[1]);
    registry.Register<SphereCollider>(PhysicsComponentNames[2]);
    registry.Register<CapsuleCollider>(PhysicsComponentNames[3]);
    registry.Register<MeshCollider>(PhysicsComponentNames[4]);
    registry.Register<WheelCollider>(PhysicsComponentNames[5]);
    registry.Register<HingeJoint>(PhysicsComponentNames[6]);
}

} // namespace Platform
