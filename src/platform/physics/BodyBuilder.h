#pragma once

#include "platform/math/Math.h"

class btCollisionShape;

namespace Platform {

class BulletWorld;
class Transform;
struct BodyRecord;

// Makes a body's Bullet shape and mass from its solid colliders: each collider's place in the
// body's unscaled frame, the centre of mass (the colliders' centres weighted by volume, unless the
// body has one chosen), the compound around it, and the mass and inertia shared out by volume.
class BodyBuilder {
public:
    explicit BodyBuilder(BulletWorld& bullet) : _bullet(bullet) {}

    // Builds the body again from its colliders, its transform and its settings.
    void Rebuild(BodyRecord& body);
    // Moves the centre of mass keeping the object where it is.
    void ApplyCenterOfMass(BodyRecord& body, const Vector3& local);
    // The centre of mass the solid colliders give, in the object's local space.
    static Vector3 ComputedCenterOfMass(const BodyRecord& body);
    static void UpdateMassProperties(BodyRecord& body);

    // Transform depth: parents are written back before their children.
    static int Depth(const Transform& transform);
    // Shapes are built at a scale and rebuilt at any other.
    static bool SameScale(const Vector3& a, const Vector3& b) { return a == b; }

private:
    // Each solid collider's shape, its place in the object's unscaled frame and its volume.
    void PlaceSolids(BodyRecord& body);
    // The shape the Bullet body gets: empty, the lone collider's, or a compound of them all.
    btCollisionShape& BuildShape(BodyRecord& body, const Vector3& offset);
    static void SetCollisionFlags(BodyRecord& body);
    // The body's centre of mass moved by `shift` (its local frame): the hinges keep their pivots.
    static void ShiftJointFrames(const BodyRecord& body, const Vector3& shift);

    BulletWorld& _bullet;
};

} // namespace Platform
