#include "platform/physics/JointRecord.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

JointRecord::JointRecord() = default;
JointRecord::~JointRecord() = default;

} // namespace Platform
