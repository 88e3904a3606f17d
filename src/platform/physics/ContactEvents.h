#pragma once

#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/ContactPoint.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace Platform {

class Collider;
class Component;
class GameObject;
struct Collision;

// Turns Bullet's contact manifolds into the engine's physics callbacks, after the step.
//
// Each step the touching collider pairs are read into a reused array (a trigger pair touches while
// a point is closer than 0; a solid pair while a point overlaps or took an impulse), sorted by the
// two colliders' join order, and compared with the last step's array:
//   in both      -> OnTriggerStay (trigger pairs only)
//   new          -> OnTriggerEnter, or OnCollisionEnter with the pair's contacts and total impulse
//   gone         -> OnTriggerExit, unless one of the colliders has left the world meanwhile
// Each callback goes to every component of each collider's object (collisions also to the rigid
// body's object when that is another one). Before every single call both colliders are checked
// again, so a callback that disables or destroys one of them ends that pair's events.
class ContactEvents {
public:
    ContactEvents();

    void Gather(btCollisionDispatcher& dispatcher);
    void Deliver();
    // Forgets every pair without callbacks (the world is going away).
    void Clear();

private:
    struct Pair {
        std::uint64_t key = 0; // the two serials, lower first
        Collider* a = nullptr;
        Collider* b = nullptr;
        ObjectHandle handleA;
        ObjectHandle handleB;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
        bool trigger = false;
        Vector3 impulse{0.0f};          // on a
        Vector3 relativeVelocity{0.0f}; // a minus b
        std::uint32_t firstContact = 0;
        std::uint32_t contactCount = 0;
    };
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        Kind kind;
        std::uint32_t pair;
    };

    // Gather's steps: each manifold that touches becomes a pair (a solid pair with its points);
    // pairs are sorted by key and merged; the comparison with the last step lists the events.
    void ReadManifold(const btPersistentManifold& manifold);
    static bool OrderColliders(const btPersistentManifold& manifold, Pair& pair, float& toA);
    static bool TriggerTouches(const btPersistentManifold& manifold);
    bool ReadSolidContacts(const btPersistentManifold& manifold, Pair& pair, float toA);
    void MergePairs();
    void CompareWithLastStep();

    // The collider is still in the world it was in when the pair was read.
    static bool InWorldAs(const Collider& collider, std::uint32_t serial);
    static bool Alive(const Pair& pair);
    void SendTrigger(Kind kind, const Pair& pair);
    void SendCollision(const Pair& pair);
    // Calls `call` on every live component of the object while the pair lives.
    template <class Call>
    void SendToObject(GameObject& object, const Pair& pair, Call&& call);

    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    std::vector<ContactPoint> _contacts; // the current pairs' points, from a's side
    std::vector<ContactPoint> _flipped;  // the same from b's side, during delivery
    std::vector<Event> _exits;
    std::vector<Event> _events;
    std::vector<ObjectHandle> _receivers;
};

} // namespace Platform
