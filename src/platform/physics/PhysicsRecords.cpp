/*
 * Creates and drops the records of one world, each kept in a pool and also in a flat list for
 * walking. Enlist ties the two together by storing the pool handle and the list position in the
 * record, and Unlist needs both to take it out again.
 */
#include "platform/physics/PhysicsRecords.h"

#include "platform/physics/RaycastVehicle.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

PhysicsRecords::PhysicsRecords(std::uint32_t world) : _world(world) {
    _bodies.reserve(256);
    _colliders.reserve(1024);
    _joints.reserve(64);
}

template <class Record, class Owner>
Record& PhysicsRecords::Enlist(RecordPool<Record>& pool, std::vector<Record*>& list, Owner& owner) {
    PhysicsHandle handle;
    Record& record = pool.Add(_world, handle);
    record.owner = &owner;
    record.handle = handle;
    record.listIndex = list.size();
    list.push_back(&record);
    return record;
}

// Constant time: the last entry fills the gap and learns its new index. Removing index 1 of five
// moves entry 4 to 1; removing the last one just overwrites it with itself.
template <class Record>
void PhysicsRecords::Unlist(RecordPool<Record>& pool, std::vector<Record*>& list, Record& record) {
    const std::size_t index = record.listIndex;
    list[index] = list.back();
    list[index]->listIndex = index;
    list.pop_back();
    pool.Remove(record.handle);
}

BodyRecord& PhysicsRecords::AddBody(Rigidbody& owner) {
    return Enlist(_bodyPool, _bodies, owner);
}

void PhysicsRecords::RemoveBody(BodyRecord& record) {
    Unlist(_bodyPool, _bodies, record);
}

ColliderRecord& PhysicsRecords::AddCollider(Collider& owner) {
    ColliderRecord& record = Enlist(_colliderPool, _colliders, owner);
    // Serials start at 1 and, unlike listIndex, stay put when other colliders leave.
    record.serial = ++_nextSerial;
    return record;
}

void PhysicsRecords::RemoveCollider(ColliderRecord& record) {
    Unlist(_colliderPool, _colliders, record);
}

JointRecord& PhysicsRecords::AddJoint(HingeJoint& owner) {
    return Enlist(_jointPool, _joints, owner);
}

void PhysicsRecords::RemoveJoint(JointRecord& record) {
    Unlist(_jointPool, _joints, record);
}

} // namespace Platform
