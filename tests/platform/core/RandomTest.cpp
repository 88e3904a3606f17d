/*
 * Checks the seeded generator: repeatable sequences, range bounds and the count of draws. Its
 * state is shared by the whole program, so each test seeds it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace {
using Platform::Random;

TEST(RandomTest, SeedGivesTheSameSequenceOnEveryMachine) {
    Random::InitState(42);
    // Pinned: changing the algorithm changes every seeded level layout.
    const std::uint32_t expected[] = {Random::NextUInt(), Random::NextUInt(), Random::NextUInt()};
    Random::InitState(42);
    for (std::uint32_t value : expected) {
        EXPECT_EQ(Random::NextUInt(), value);
    }
    Random::InitState(42);
    // The replay above compares the generator only with itself; this fixed first value for seed 42
    // is what notices a changed algorithm.
    EXPECT_EQ(Random::NextUInt(), 4076870683u);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundFloatRangeIncludesBoth) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    // Equal bounds leave an empty range, and the lower bound comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomTest, DrawCountCountsDraws) {
    Random::InitState(1);
    // Seeding sets the count back to zero.
    EXPECT_EQ(Random::DrawCount(), 0u);
    Random::Range(0, 10);
    Random::Value();
    EXPECT_EQ(Random::DrawCount(), 2u);
}

} // namespace
