/*
 * Turns Bullet's contact manifolds into trigger and collision callbacks. Gather reads the
 * manifolds into a list of collider pairs sorted by key and compares it with the previous step's
 * list to queue events; Deliver then sends them. Events are indexes into the two pair lists, and
 * pairs are ranges in `_contacts`, so these must stay as they are until Deliver is done. Callbacks
 * may destroy or disable anything, so a pair is checked with Alive again before its colliders are
 * used.
 */
#include "platform/physics/ContactEvents.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <span>

namespace Platform {

namespace {

// Matches what Collision::gameObject promises: a collider on a child of a rigid body is reported
// as the body's object.
GameObject& OwnerObject(Collider& collider) {
    Rigidbody* body = collider.AttachedRigidbody();
    return body != nullptr ? body->GetGameObject() : collider.GetGameObject();
}

} // namespace

// Room for a busy step up front, so that the lists seldom allocate; they still grow past these
// sizes.
ContactEvents::ContactEvents() {
    _current.reserve(512);
    _previous.reserve(512);
    _contacts.reserve(2048);
    _flipped.reserve(16);
    _exits.reserve(128);
    _events.reserve(512);
    _receivers.reserve(32);
}

// With both pair lists empty, the next Gather reports whatever touches as entering and sends no
// exits. Queued events still hold indexes into these lists, so Gather has to come before the next
// Deliver.
void ContactEvents::Clear() {
    _current.clear();
    _previous.clear();
    _contacts.clear();
}

void ContactEvents::Gather(btCollisionDispatcher& dispatcher) {
    // Last step's pairs become `_previous`, and the swap keeps both buffers' memory. Their contact
    // ranges mean nothing once `_contacts` is cleared, which is fine because only trigger exits
    // read `_previous`, and those carry no points.
    _previous.swap(_current);
    _current.clear();
    _contacts.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        ReadManifold(*dispatcher.getManifoldByIndexInternal(m));
    }
    MergePairs();
    CompareWithLastStep();
}

void ContactEvents::ReadManifold(const btPersistentManifold& manifold) {
    // Bullet keeps manifolds for objects whose bounds overlap without touching. OrderColliders
    // reads point 0, so it needs at least one.
    if (manifold.getNumContacts() == 0) {
        return;
    }
    Pair pair;
    float toA = 1.0f;
    if (!OrderColliders(manifold, pair, toA)) {
        return;
    }
    pair.firstContact = static_cast<std::uint32_t>(_contacts.size());
    const bool touching = pair.trigger ? TriggerTouches(manifold) : ReadSolidContacts(manifold, pair, toA);
    if (!touching) {
        _contacts.resize(pair.firstContact);
        return;
    }
    pair.contactCount = static_cast<std::uint32_t>(_contacts.size()) - pair.firstContact;
    // The earlier serial fills the high half, so a pair has the same key whichever way round
    // Bullet lists it: serials 3 and 7 always give 3·2^32 + 7. A collider that joins again has a
    // new serial and so a new key.
    pair.key = (std::uint64_t{pair.serialA} << 32u) | pair.serialB;
    // Taken while both colliders are known to exist; Alive later compares them with the pointers
    // before following those.
    pair.handleA = pair.a->Handle();
    pair.handleB = pair.b->Handle();
    _current.push_back(pair);
}

// Identifies both colliders from the first point's indexes, which pick the child when a body is a
// compound. Returns false when either has no record or both are the same collider.
bool ContactEvents::OrderColliders(const btPersistentManifold& manifold, Pair& pair, float& toA) {
    const btManifoldPoint& first = manifold.getContactPoint(0);
    const ColliderRecord* c0 = PhysicsWorld::ColliderRecordOf(manifold.getBody0(), first.m_index0);
    const ColliderRecord* c1 = PhysicsWorld::ColliderRecordOf(manifold.getBody1(), first.m_index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) {
        return false;
    }
    // a is the collider that joined the world first; Bullet's body 0 may be either.
    const bool swapped = c1->serial < c0->serial;
    const ColliderRecord& a = swapped ? *c1 : *c0;
    const ColliderRecord& b = swapped ? *c0 : *c1;
    pair.a = a.owner;
    pair.b = b.owner;
    pair.serialA = a.serial;
    pair.serialB = b.serial;
    pair.trigger = c0->owner->IsTrigger() || c1->owner->IsTrigger();
    // Velocities from before the step, since the solver has already changed the current ones. A
    // static side counts as zero.
    pair.relativeVelocity = (a.body != nullptr ? a.body->preStepVelocity : Vector3(0.0f)) -
                            (b.body != nullptr ? b.body->preStepVelocity : Vector3(0.0f));
    toA = swapped ? -1.0f : 1.0f; // Bullet's normal points from body 1 to body 0
    return true;
}

// Triggers get no impulse, so only real overlap counts: a distance of exactly 0 is not a touch.
bool ContactEvents::TriggerTouches(const btPersistentManifold& manifold) {
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        if (manifold.getContactPoint(p).getDistance() < 0.0f) {
            return true;
        }
    }
    return false;
}

bool ContactEvents::ReadSolidContacts(const btPersistentManifold& manifold, Pair& pair, float toA) {
    bool touching = false;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        const float distance = point.getDistance();
        const float impulse = point.getAppliedImpulse();
        // Bullet also keeps points that are merely close. A point 0.01 apart with no impulse is
        // skipped, but one with an impulse counts, as the solver acted on it.
        if (distance >= 0.0f && impulse <= 0.0f) {
            continue;
        }
        touching = true;
        // Now points toward a, so the summed impulse is the one a received; SendCollision negates
        // it for b.
        const Vector3 normal = FromBullet(point.m_normalWorldOnB) * toA;
        pair.impulse += normal * impulse;
        ContactPoint contact;
        contact.point =
            (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
        contact.normal = normal;
        contact.separation = distance;
        contact.impulse = impulse;
        contact.thisCollider = pair.a;
        contact.otherCollider = pair.b;
        _contacts.push_back(contact);
    }
    return touching;
}

void ContactEvents::MergePairs() {
    // CompareWithLastStep walks both lists side by side and relies on this order, and equal keys
    // must be neighbours for the merge below.
    std::sort(_current.begin(), _current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Two manifolds for one pair of colliders: one pair, impulses summed, the first one's points.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _current.size(); ++i) {
        if (kept > 0 && _current[kept - 1].key == _current[i].key) {
            _current[kept - 1].impulse += _current[i].impulse;
            continue;
        }
        _current[kept++] = _current[i];
    }
    _current.resize(kept);
}

// Walks two sorted lists without duplicates. With keys 3 and 5 before and 5 and 9 now, 3 has
// ended, 5 stays and 9 is new. Solid pairs give an event only when new; triggers give one in each
// case.
void ContactEvents::CompareWithLastStep() {
    _exits.clear();
    _events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _previous.size() || j < _current.size()) {
        if (j == _current.size() || (i < _previous.size() && _previous[i].key < _current[j].key)) {
            if (_previous[i].trigger) {
                _exits.push_back(Event{Kind::TriggerExit, static_cast<std::uint32_t>(i)});
            }
            ++i;
        } else if (i == _previous.size() || _current[j].key < _previous[i].key) {
            _events.push_back(Event{_current[j].trigger ? Kind::TriggerEnter : Kind::CollisionEnter,
                                    static_cast<std::uint32_t>(j)});
            ++j;
        } else {
            if (_current[j].trigger) {
                _events.push_back(Event{Kind::TriggerStay, static_cast<std::uint32_t>(j)});
            }
            ++i;
            ++j;
        }
    }
}

// The serial tells a collider that left and joined again from the one that made the contact.
bool ContactEvents::InWorldAs(const Collider& collider, std::uint32_t serial) {
    const ColliderRecord* record = collider.Record();
    return record != nullptr && record->serial == serial;
}

bool ContactEvents::Alive(const Pair& pair) {
    // The handles must be resolved first: the pointers may dangle, and the later tests follow
    // them.
    return Object::Resolve(pair.handleA) == pair.a && Object::Resolve(pair.handleB) == pair.b &&
           InWorldAs(*pair.a, pair.serialA) && InWorldAs(*pair.b, pair.serialB);
}

void ContactEvents::Deliver() {
    // Exits go out before enters and stays. A collider that has left the world fails Alive, so its
    // pairs send no exit.
    for (const Event& event : _exits) {
        const Pair& pair = _previous[event.pair];
        if (Alive(pair)) {
            SendTrigger(event.kind, pair);
        }
    }
    for (const Event& event : _events) {
        const Pair& pair = _current[event.pair];
        if (!Alive(pair)) {
            continue;
        }
        if (event.kind == Kind::CollisionEnter) {
            SendCollision(pair);
        } else {
            SendTrigger(event.kind, pair);
        }
    }
}

template <class Call>
void ContactEvents::SendToObject(GameObject& object, const Pair& pair, Call&& call) {
    // Handles, not pointers: a callback may destroy components of this very object.
    _receivers.clear();
    // The list is fixed before the first call, so components added by a callback do not hear this
    // event.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        _receivers.push_back(object.GetComponentAt(i).Handle());
    }
    for (const ObjectHandle handle : _receivers) {
        if (!Alive(pair)) {
            return;
        }
        auto* component = static_cast<Component*>(Object::Resolve(handle));
        if (component != nullptr && component->IsAwake() && !component->IsDestroying()) {
            call(*component);
        }
    }
}

void ContactEvents::SendTrigger(Kind kind, const Pair& pair) {
    auto send = [kind](Component& component, Collider& other) {
        switch (kind) {
        case Kind::TriggerEnter:
            component.OnTriggerEnter(other);
            break;
        case Kind::TriggerStay:
            component.OnTriggerStay(other);
            break;
        case Kind::TriggerExit:
            component.OnTriggerExit(other);
            break;
        case Kind::CollisionEnter:
            break;
        }
    };
    // Only the colliders' own objects hear trigger events; unlike SendCollision, this does not
    // pass them on to a rigid body higher up.
    SendToObject(pair.a->GetGameObject(), pair, [&](Component& c) { send(c, *pair.b); });
    if (Alive(pair)) {
        SendToObject(pair.b->GetGameObject(), pair, [&](Component& c) { send(c, *pair.a); });
    }
}

void ContactEvents::SendCollision(const Pair& pair) {
    const std::span<const ContactPoint> contactsA(_contacts.data() + pair.firstContact, pair.contactCount);
    // b's view of the same points. The copy lives in a member, so the span handed to callbacks
    // stays valid throughout.
    _flipped.assign(contactsA.begin(), contactsA.end());
    for (ContactPoint& contact : _flipped) {
        contact.normal = -contact.normal;
        std::swap(contact.thisCollider, contact.otherCollider);
    }

    // One side: the other collider as it is at the moment of the call.
    auto sendSide = [&](Collider& self, Collider& other, std::span<const ContactPoint> contacts, float sign) {
        auto make = [&]() {
            Collision collision;
            collision.collider = &other;
            collision.rigidbody = other.AttachedRigidbody();
            collision.gameObject = &OwnerObject(other);
            collision.contacts = contacts;
            collision.impulse = pair.impulse * sign;
            collision.relativeVelocity = pair.relativeVelocity * sign;
            return collision;
        };
        GameObject& own = self.GetGameObject();
        SendToObject(own, pair, [&](Component& c) { c.OnCollisionEnter(make()); });
        if (!Alive(pair)) {
            return;
        }
        Rigidbody* body = self.AttachedRigidbody();
        // A body on the collider's own object has already heard the event above; only one on
        // another object needs a second round.
        if (body != nullptr && &body->GetGameObject() != &own) {
            SendToObject(body->GetGameObject(), pair, [&](Component& c) { c.OnCollisionEnter(make()); });
        }
    };
    sendSide(*pair.a, *pair.b, contactsA, 1.0f);
    if (Alive(pair)) {
        sendSide(*pair.b, *pair.a, _flipped, -1.0f);
    }
}

} // namespace Platform
