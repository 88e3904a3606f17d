#include "platform/physics/BodyRecord.h"

#include "platform/physics/RaycastVehicle.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

bool BodyRecord::IsInBullet() const {
    return body && body->getBroadphaseHandle() != nullptr;
}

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
