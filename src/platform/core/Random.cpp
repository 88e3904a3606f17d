/*
 * Holds one global generator and the session seed, both reachable through the static methods of
 * Random. Integers, floats and points are all built on NextUInt, so each value drawn moves the
 * sequence for later callers. Changing how many draws a method makes therefore changes what
 * follows for a given seed. SetSessionSeed stores a number without touching the generator; it
 * takes effect where a caller passes SessionSeeded to InitState.
 */
#include "platform/core/Random.h"

#include "platform/core/SessionState.h"

#include <cmath>

namespace Platform {

namespace {
struct Generator {
    Random::State state{};
    std::uint64_t draws = 0;

    Generator() { Seed(0); }

    void Seed(std::int32_t seed) {
        // Spread the seed over the four words the way Mersenne-Twister initialisation does.
        state.x = static_cast<std::uint32_t>(seed);
        // The four words must not all be zero, or xorshift would return 0 forever. The added 1
        // prevents that: seed 0 gives x = 0 and y = 1.
        state.y = state.x * 1812433253u + 1u;
        state.z = state.y * 1812433253u + 1u;
        state.w = state.z * 1812433253u + 1u;
        draws = 0;
    }

    std::uint32_t Next() {
        ++draws;
        std::uint32_t t = state.x ^ (state.x << 11u);
        state.x = state.y;
        state.y = state.z;
        state.z = state.w;
        state.w = state.w ^ (state.w >> 19u) ^ t ^ (t >> 8u);
        return state.w;
    }
};

Generator& Global() {
    static Generator generator;
    return generator;
}

std::int32_t& SessionSeedStorage() {
    static std::int32_t seed = 0;
    return seed;
}

// A session that sets no seed plays as seed 0.
[[maybe_unused]] const bool g_sessionReset = SessionState::Register("Random", [] {
    SessionSeedStorage() = 0;
    Random::InitState(0);
});
} // namespace

void Random::InitState(std::int32_t seed) {
    Global().Seed(seed);
}
void Random::SetSessionSeed(std::int32_t seed) {
    SessionSeedStorage() = seed;
}
std::int32_t Random::SessionSeed() {
    return SessionSeedStorage();
}
std::int32_t Random::SessionSeeded(std::int32_t seed) {
    // The sum is made unsigned because signed overflow is undefined: 2147483647 with session seed
    // 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) +
                                     static_cast<std::uint32_t>(SessionSeedStorage()));
}
std::uint32_t Random::NextUInt() {
    return Global().Next();
}
std::uint64_t Random::DrawCount() {
    return Global().draws;
}
Random::State Random::GetState() {
    return Global().state;
}
void Random::SetState(const State& state) {
    // Only the four words are restored; the draw count runs on.
    Global().state = state;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Equal bounds return without a draw, so the sequence and DrawCount stay as they were.
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    const std::uint32_t r = NextUInt();
    if (maxExclusive > minInclusive) {
        // The subtraction is done in 64 bits because the span can exceed an int. Example:
        // Range(-3, 4) has span 7, so r = 10 gives 10 % 7 = 3 and the result 0.
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
    }
    // Reversed bounds: a value in (max, min].
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(minInclusive) - maxExclusive);
    // Example: Range(5, 1) has span 4, so r = 7 gives 5 - 3 = 2; 5 can come up and 1 cannot.
    return static_cast<int>(minInclusive - static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    // The low 23 bits fit a float exactly, so the result is exactly 1 when all of them are set.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

Vector2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Math::Pi);
    // Area grows with the square of the radius, so the square root keeps points from crowding at
    // the centre: a value of 0.25 gives radius 0.5.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Math::Pi);
    // Rounding could push 1 - z * z just below zero, and the square root would then be NaN.
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, hence the cube root: 0.125 gives radius 0.5.
    return OnUnitSphere() * std::cbrt(Value());
}

} // namespace Platform
