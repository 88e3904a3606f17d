#pragma once

#include <cstdint>

namespace Platform {

// A component's way to its record in a physics world: the world's id (never reused, 0 for none)
// and a slot with its generation. A handle whose world is gone, or whose slot was freed and taken
// again, resolves to nothing, so components never hold a dangling pointer into a world.
struct PhysicsHandle {
    std::uint32_t world = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return world == 0; }
    friend bool operator==(const PhysicsHandle&, const PhysicsHandle&) = default;
};

} // namespace Platform
