/*
 * Reports a wheel's contact, pose and speed from the state Bullet's raycast vehicle holds for it.
 * The queries go through Info, which finds that state by way of the collider's record, its body
 * and the wheel index, and each has an answer for a wheel on no vehicle.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

WheelCollider::~WheelCollider() {
    // Leave while still a wheel: the collider's own destructor no longer knows it was one.
    if (PhysicsWorld* world = World()) {
        world->Registration().RemoveCollider(*this);
    }
}

const btWheelInfo* WheelCollider::Info() const {
    const ColliderRecord* record = Record();
    // The order matters: the body must exist and be a vehicle before its wheel count can be read,
    // and the index is checked against that count before use.
    if (record == nullptr || record->body == nullptr || !record->body->IsVehicle() ||
        !record->IsOnVehicle() || record->wheelIndex >= record->body->vehicle->getNumWheels()) {
        return nullptr;
    }
    return &record->body->vehicle->getWheelInfo(record->wheelIndex);
}

std::unique_ptr<btCollisionShape> WheelCollider::CreateShape(const Vector3&) const {
    // A wheel is a ray, not a solid, so there is no shape to build.
    return nullptr;
}

void WheelCollider::Fields(FieldVisitor& v) {
    CenterField(v);
    v("_radius", _radius);
    v("_suspensionDistance", _suspensionDistance);
    v("_spring", _spring);
    v("_damper", _damper);
    v("_forwardFriction", _forwardFriction);
    v("_sidewaysFriction", _sidewaysFriction);
}

bool WheelCollider::IsGrounded() const {
    const btWheelInfo* info = Info();
    return info != nullptr && info->m_raycastInfo.m_isInContact;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    const btWheelInfo* info = Info();
    if (info == nullptr || !info->m_raycastInfo.m_isInContact) {
        return false;
    }
    hit.point = FromBullet(info->m_raycastInfo.m_contactPointWS);
    hit.normal = Math::Normalized(FromBullet(info->m_raycastInfo.m_contactNormalWS));
    const Quaternion steered = GetTransform().Rotation() * Math::AngleAxis(_steerAngle, Math::Up);
    // The axle is laid flat on the ground first, and its cross product with the normal then gives
    // forward: +x crossed with +y is +z.
    hit.sidewaysDir = Math::Normalized(Math::ProjectOnPlane(steered * Math::Right, hit.normal));
    hit.forwardDir = Math::Normalized(glm::cross(hit.sidewaysDir, hit.normal));
    hit.force = info->m_wheelsSuspensionForce;
    const ColliderRecord& record = *Record();
    hit.collider = record.body->vehicle->Raycaster().Ground(static_cast<std::size_t>(record.wheelIndex));
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& transform = GetTransform();
    const btWheelInfo* info = Info();
    // Off a vehicle the wheel is shown hanging at full extension and unspun.
    const float extension = info != nullptr ? info->m_raycastInfo.m_suspensionLength : _suspensionDistance;
    const float spin = info != nullptr ? info->m_rotation * Math::Rad2Deg : 0.0f;
    position = transform.TransformPoint(Center()) - transform.Up() * extension;
    rotation =
        transform.Rotation() * Math::AngleAxis(_steerAngle, Math::Up) * Math::AngleAxis(spin, Math::Right);
}

float WheelCollider::Rpm() const {
    const btWheelInfo* info = Info();
    const float dt = Time::FixedDeltaTime();
    if (info == nullptr || !(dt > 0.0f)) {
        return 0;
    }
    // Radians turned in one step become turns per minute: 0.2 rad in 0.02 s is 10 rad/s, about
    // 95.5 rpm.
    return info->m_deltaRotation / dt * 60.0f / (2.0f * Math::Pi);
}

} // namespace Platform
