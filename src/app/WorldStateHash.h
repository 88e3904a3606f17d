#pragma once

#include "platform/math/Math.h"

#include <cstdint>
#include <string>

namespace Quorvane {

namespace Services {
class StatService;
class TruckService;
} // namespace Services

// A fingerprint of the running world that changes whenever any of its numbers does: the frame and
// physics-step counters, the random generator, the run's statistics, the truck's pose, speeds and
// wheels, and the pose and speeds of every active rigid body of every loaded scene, in scene and
// hierarchy order. Floats count by their bit patterns, so a drift in the last bit shows.
// FNV-1a, 64 bits, fed little-endian: the same on every machine for the same numbers.
class WorldStateHash {
public:
    // The world as it stands now.
    static std::uint64_t Of(const Services::TruckService& truck, const Services::StatService& stats);
    // 16 lower-case hex digits.
    static std::string Text(std::uint64_t hash);

    void Add(std::uint64_t value);
    void Add(std::uint32_t value);
    void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
    void Add(bool value) { Add(static_cast<std::uint32_t>(value ? 1 : 0)); }
    void Add(float value);
    void Add(const Platform::Vector3& value);
    void Add(const Platform::Quaternion& value);
    std::uint64_t Value() const { return _hash; }

private:
    void AddByte(std::uint8_t byte);

    std::uint64_t _hash = 0xcbf29ce484222325ull;
};

} // namespace Quorvane
