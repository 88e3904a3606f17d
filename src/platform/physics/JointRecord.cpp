/*
 * Defines the special members where btHingeConstraint is a complete type, as the record's
 * unique_ptr needs to delete it.
 */
#include "platform/physics/JointRecord.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

JointRecord::JointRecord() = default;
JointRecord::~JointRecord() = default;
JointRecord::JointRecord(JointRecord&&) noexcept = default;
JointRecord& JointRecord::operator=(JointRecord&&) noexcept = default;

void JointRecord::Reset() {
    *this = JointRecord();
}

} // namespace Platform
