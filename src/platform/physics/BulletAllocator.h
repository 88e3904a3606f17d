#pragma once

#include <cstdint>

namespace Platform {

// Bullet's heap: small blocks are recycled through free lists by size, so that the pair
// algorithms and arrays Bullet creates whenever two objects start to touch reuse memory instead of
// calling malloc every time. Installed by the first PhysicsWorld, before Bullet allocates anything;
// process-wide and single-threaded, like the physics world.
class BulletAllocator {
public:
    static void Install();
    // Blocks Bullet asked for, and the ones that had to come from the system heap.
    static std::uint64_t Requests();
    static std::uint64_t HeapAllocations();
};

} // namespace Platform
