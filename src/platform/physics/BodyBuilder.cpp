/*
 * Turns a body's solid colliders into the single shape, mass and inertia that its Bullet body
 * carries. Rebuild takes the body out of the Bullet world, measures the colliders, settles the
 * centre of mass, derives shape, mass and flags from those numbers and puts the body back.
 * ApplyCenterOfMass shifts an existing compound in place and turns to Rebuild for a lone shape.
 * Bullet puts a body's origin at its centre of mass, so when that point moves, child shapes and
 * joint pivots have to move the other way to stay put in the world.
 */
#include "platform/physics/BodyBuilder.h"

#include "platform/core/Transform.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/JointRecord.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Platform {

namespace {

// Bullet treats a mass of zero as static, so a dynamic body's mass is raised to at least this.
constexpr float MinMass = 1e-6f;
// Centres of mass closer than this are the same: a marker's position read back through matrices
// every step must not rebuild the body every step.
constexpr float ComTolerance = 1e-5f;

// The principal inertia of a child shape turned into the body's frame (its diagonal part) and moved
// to the centre of mass.
btVector3 ChildInertia(const btCollisionShape& shape, const btTransform& child, float mass) {
    // Turning a diagonal inertia by r gives a full matrix. Just its diagonal is summed here, since
    // setMassProps takes three values.
    btVector3 principal(0, 0, 0);
    shape.calculateLocalInertia(mass, principal);
    const btMatrix3x3& r = child.getBasis();
    btVector3 inertia(0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        float sum = 0;
        for (int j = 0; j < 3; ++j) {
            sum += r[k][j] * r[k][j] * principal[j];
        }
        inertia[k] = sum;
    }
    const btVector3& d = child.getOrigin();
    const float d2 = d.length2();
    // Parallel axis rule: mass 2 at d = (3, 0, 0) adds 2 * (9 - 9) = 0 about x and 2 * 9 = 18
    // about y and z.
    for (int k = 0; k < 3; ++k) {
        inertia[k] += mass * (d2 - d[k] * d[k]);
    }
    return inertia;
}

} // namespace

// Counts ancestors: a root gives 0, its grandchild 2.
int BodyBuilder::Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        ++depth;
    }
    return depth;
}

// Needs childPosition, childVolume and builtScale as PlaceSolids leaves them. Volumes 1 and 3 at x
// = 0 and x = 4 average to x = 3; the positions still contain the object's scale, so at scale 2
// the local result is 1.5. Zero total volume gives the origin, and an axis scaled to zero gives 0
// instead of a division by zero.
Vector3 BodyBuilder::ComputedCenterOfMass(const BodyRecord& body) {
    float volume = 0;
    Vector3 weighted(0.0f);
    for (const ColliderRecord* collider : body.solids) {
        volume += collider->childVolume;
        weighted += collider->childPosition * collider->childVolume;
    }
    const Vector3 computed = volume > 0.0f ? weighted / volume : Vector3(0.0f);
    const Vector3& s = body.builtScale;
    return Vector3(s.x != 0.0f ? computed.x / s.x : 0.0f, s.y != 0.0f ? computed.y / s.y : 0.0f,
                   s.z != 0.0f ? computed.z / s.z : 0.0f);
}

void BodyBuilder::Rebuild(BodyRecord& body) {
    _bullet.RemoveBody(body);
    // Nothing may point at the old compound while the colliders' shapes are rebuilt.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(body.compound);
    body.body->setCollisionShape(&_bullet.EmptyShape());
    oldCompound.reset();

    // ComOffset multiplies com by builtScale, which PlaceSolids overwrites, so the old offset has
    // to be read first.
    const Vector3 oldOffset = body.ComOffset();
    PlaceSolids(body);
    const Vector3* chosen = body.owner->ChosenCenterOfMass();
    body.com = chosen != nullptr ? *chosen : ComputedCenterOfMass(body);
    const Vector3 offset = body.ComOffset();
    // Shape and mass both depend on the new centre of mass and the child places, so they follow
    // those steps.
    body.body->setCollisionShape(&BuildShape(body, offset));
    UpdateMassProperties(body);
    SetCollisionFlags(body);

    _bullet.SetBodyPoseFromTransform(body, true);
    body.depth = Depth(body.owner->GetTransform());
    body.dampingStep = -1;
    // setActivationState would refuse to leave DISABLE_DEACTIVATION, so a body that no longer has
    // a vehicle needs the forced form.
    body.body->forceActivationState(body.IsVehicle() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    _bullet.AddBody(body);

    const Vector3 shift = offset - oldOffset;
    if (shift != Vector3(0.0f)) {
        ShiftJointFrames(body, shift);
    }
}

void BodyBuilder::PlaceSolids(BodyRecord& body) {
    const Transform& transform = body.owner->GetTransform();
    body.builtScale = transform.LossyScale();
    const Vector3 origin = transform.Position();
    const Quaternion toLocal = glm::inverse(transform.Rotation());
    for (std::size_t i = 0; i < body.solids.size(); ++i) {
        ColliderRecord& record = *body.solids[i];
        Collider& collider = *record.owner;
        // BuildShape adds children in this same order, so the index is also the compound's child
        // index.
        record.childIndex = static_cast<int>(i);
        const Transform& t = collider.GetTransform();
        const Vector3 colliderScale = t.LossyScale();
        if (!record.shape || record.shapeDirty || !SameScale(colliderScale, record.shapeScale)) {
            collider.BuildShape(record, colliderScale);
        }
        // Undoes the object's position and rotation but not its scale: a centre at local x = 2 on
        // an object scaled by 3 lands at x = 6.
        record.childPosition = toLocal * (t.TransformPoint(collider.Center()) - origin);
        record.childRotation = glm::normalize(toLocal * t.Rotation());
        // Without a shape the collider counts for nothing in the centre of mass and the mass
        // shares.
        record.childVolume = record.shape ? collider.Volume(colliderScale) : 0.0f;
        record.relativeVersion = t.Version() - transform.Version();
    }
}

btCollisionShape& BodyBuilder::BuildShape(BodyRecord& body, const Vector3& offset) {
    if (!body.IsSolid()) {
        return _bullet.EmptyShape();
    }
    // One collider sitting on the centre of mass needs no compound.
    const ColliderRecord& first = *body.solids[0];
    // A quaternion and its negative are the same rotation, so w near 1 or -1 means unrotated. This
    // path leaves the compound null, which SolidAt reads as a lone shape.
    if (body.solids.size() == 1 && first.shape && glm::length(first.childPosition - offset) < 1e-6f &&
        std::abs(std::abs(first.childRotation.w) - 1.0f) < 1e-7f) {
        return *first.shape;
    }
    // Small compounds are faster without a tree of their children, and pairs with them then
    // allocate less when they form.
    const bool tree = body.solids.size() > 8;
    body.compound = std::make_unique<btCompoundShape>(tree, static_cast<int>(body.solids.size()));
    for (const ColliderRecord* collider : body.solids) {
        const btTransform child(ToBullet(collider->childRotation),
                                ToBullet(collider->childPosition - offset));
        // A collider without a shape still takes a slot; skipping it would shift later children
        // away from their index in solids.
        body.compound->addChildShape(child, collider->shape ? collider->shape.get() : &_bullet.EmptyShape());
    }
    return *body.compound;
}

// Clears three flags before setting them again, so a body that stops being kinematic or gains a
// solid collider loses the old state. Other flags pass through.
void BodyBuilder::SetCollisionFlags(BodyRecord& body) {
    int flags = body.body->getCollisionFlags();
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.owner->IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (!body.IsSolid()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.body->setCollisionFlags(flags);
}

// Reads the child places, volumes and com already stored in the record, so those must be current.
// Kinematic bodies get zero mass and inertia.
void BodyBuilder::UpdateMassProperties(BodyRecord& body) {
    const Rigidbody& owner = *body.owner;
    const bool kinematic = owner.IsKinematic();
    const float mass = kinematic ? 0.0f : std::max(owner.Mass(), MinMass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (!body.IsSolid()) {
            inertia = btVector3(1, 1, 1) * (mass / 6.0f); // a unit cube
        } else {
            float volume = 0;
            for (const ColliderRecord* collider : body.solids) {
                volume += collider->childVolume;
            }
            const Vector3 offset = body.ComOffset();
            const float count = static_cast<float>(body.solids.size());
            for (const ColliderRecord* collider : body.solids) {
                if (!collider->shape) {
                    continue;
                }
                // Mass is shared by volume: mass 10 over volumes 1 and 4 gives 2 and 8. If no
                // collider has volume, each share is equal, which avoids dividing by zero.
                const float share = volume > 0.0f ? collider->childVolume / volume : 1.0f / count;
                const btTransform child(ToBullet(collider->childRotation),
                                        ToBullet(collider->childPosition - offset));
                inertia += ChildInertia(*collider->shape, child, mass * share);
            }
        }
    }
    btRigidBody& rigid = *body.body;
    // Taken before setMassProps, which sets the static flag for zero mass.
    const int flags = rigid.getCollisionFlags();
    rigid.setMassProps(mass, inertia);
    // Bullet marks massless bodies static; kinematic ones must stay kinematic.
    rigid.setCollisionFlags(kinematic ? (flags & ~btCollisionObject::CF_STATIC_OBJECT)
                                      : rigid.getCollisionFlags());
    // setMassProps changes the local inertia; this carries it to world space at the current
    // orientation.
    rigid.updateInertiaTensor();
}

void BodyBuilder::ApplyCenterOfMass(BodyRecord& body, const Vector3& local) {
    if (glm::length(local - body.com) < ComTolerance) {
        return;
    }
    const Vector3 oldOffset = body.ComOffset();
    body.com = local;
    if (!body.compound && body.IsSolid()) {
        Rebuild(body); // a lone shape needs a compound to sit off its centre
        return;
    }
    // With a shift of 1 along x on an unrotated body at x = 5, a child at 3 goes to 2 and the body
    // to 6, so the child stays at x = 8 in the world.
    const Vector3 shift = body.ComOffset() - oldOffset;
    if (body.compound) {
        btCompoundShape& compound = *body.compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            btTransform child = compound.getChildTransform(i);
            child.setOrigin(child.getOrigin() - ToBullet(shift));
            // False puts off the bounds update, which is then done once after the loop instead of
            // once per child.
            compound.updateChildTransform(i, child, false);
        }
        compound.recalculateLocalAabb();
    }
    btRigidBody& rigid = *body.body;
    btTransform pose = rigid.getCenterOfMassTransform();
    const btVector3 worldShift = pose.getBasis() * ToBullet(shift);
    // The new centre is another point of the same moving body, so its velocity is v + w x r.
    // Keeping the old value would change the motion of a spinning body.
    const btVector3 velocity = rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(worldShift);
    pose.setOrigin(pose.getOrigin() + worldShift);
    rigid.setCenterOfMassTransform(pose);
    // For a kinematic body setCenterOfMassTransform leaves the old pose here, and Bullet would
    // read the difference as movement.
    rigid.setInterpolationWorldTransform(pose);
    if (!body.owner->IsKinematic()) {
        rigid.setLinearVelocity(velocity);
    }
    // Inertia is taken about the centre of mass, so it must be worked out again after com changes.
    UpdateMassProperties(body);
    ShiftJointFrames(body, shift);
}

void BodyBuilder::ShiftJointFrames(const BodyRecord& body, const Vector3& shift) {
    // The body's centre of mass moved by `shift` (its local frame): keep the pivots in place.
    for (JointRecord* joint : body.joints) {
        if (!joint->IsBuilt()) {
            continue;
        }
        // Frames are relative to each body's centre of mass: a pivot at x = 2 becomes 1.5 after a
        // shift of 0.5. The hinge axes don't change, and the other body's frame is passed back as
        // it was.
        btTransform frameA = joint->constraint->getAFrame();
        btTransform frameB = joint->constraint->getBFrame();
        if (&body == joint->bodyA) {
            frameA.setOrigin(frameA.getOrigin() - ToBullet(shift));
        }
        if (&body == joint->bodyB) {
            frameB.setOrigin(frameB.getOrigin() - ToBullet(shift));
        }
        joint->constraint->setFrames(frameA, frameB);
    }
}

} // namespace Platform
