/*
 * Holds the parts of a body's record that need the full Bullet and vehicle types, along with
 * resetting the record for reuse and finding the collider behind a child index.
 */
#include "platform/physics/BodyRecord.h"

#include "platform/physics/RaycastVehicle.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

// Defined here because the unique_ptr members can only destroy complete types, and the header just
// declares them.
BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;
BodyRecord::BodyRecord(BodyRecord&&) noexcept = default;
BodyRecord& BodyRecord::operator=(BodyRecord&&) noexcept = default;

void BodyRecord::Reset() {
    // The lists keep their capacity: bodies join and leave by the dozen.
    std::vector<ColliderRecord*> keptSolids = std::move(solids);
    std::vector<ColliderRecord*> keptTriggers = std::move(triggers);
    std::vector<JointRecord*> keptJoints = std::move(joints);
    *this = BodyRecord();
    keptSolids.clear();
    keptTriggers.clear();
    keptJoints.clear();
    solids = std::move(keptSolids);
    triggers = std::move(keptTriggers);
    joints = std::move(keptJoints);
}

// Bullet gives a body a broadphase handle while it is in a world.
bool BodyRecord::IsInBullet() const {
    return body && body->getBroadphaseHandle() != nullptr;
}

// Without a compound the index is ignored, so even -1 gives the lone collider. With one, an index
// out of range gives null.
ColliderRecord* BodyRecord::SolidAt(int childIndex) const {
    if (solids.empty()) {
        return nullptr;
    }
    if (!compound) {
        return solids[0];
    }
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= solids.size()) {
        return nullptr;
    }
    return solids[static_cast<std::size_t>(childIndex)];
}

} // namespace Platform
