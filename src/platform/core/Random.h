#pragma once

#include "platform/math/Math.h"

#include <cstdint>

namespace Platform {

// The one global generator: xorshift128, so a seed gives the same sequence on every machine.
// Integer ranges exclude the upper bound; float ranges include both bounds.
class Random {
public:
    static void InitState(std::int32_t seed);
    // The seed the program runs with (--seed; 0 unless set). Parts that re-seed the generator for a
    // layout of their own add it to their seed, so one seed changes every layout.
    static void SetSessionSeed(std::int32_t seed);
    static std::int32_t SessionSeed();
    // `seed` + SessionSeed, wrapping instead of overflowing.
    static std::int32_t SessionSeeded(std::int32_t seed);
    static std::uint32_t NextUInt();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value(); // 0..1 inclusive
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    // Number of values drawn since start-up or the last InitState (tests count draws with it).
    static std::uint64_t DrawCount();

    struct State {
        std::uint32_t x, y, z, w;
    };
    static State GetState();
    static void SetState(const State& state);
};

} // namespace Platform
