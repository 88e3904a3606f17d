/*
 * Tests random picks and shuffles over many kinds of source range. The results of the counted pick
 * and of Shuffle are lazy: drawing starts when a result is read and happens anew on each reading.
 * The single pick draws at once and returns a value. The tests seed the shared generator and watch
 * its draw count, so both the chosen elements and the number of draws are fixed. Where the order
 * matters, they repeat the draws by hand from the same seed and compare.
 */
#include "util/RandomExtensions.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <vector>

namespace {
using namespace Quorvane;
using Platform::Random;

template <class R>
std::vector<int> Read(R&& range) {
    std::vector<int> out;
    for (int value : range) {
        out.push_back(value);
    }
    return out;
}

class RandomExtensionsTest : public ::testing::Test {
protected:
    // A fixed seed before each test keeps the drawn values repeatable and independent of the order
    // in which tests run.
    void SetUp() override { Random::InitState(1234); }
    std::vector<int> five{10, 20, 30, 40, 50};
};

// --- GetRandom(sequence, count) -------------------------------------------------------------

TEST_F(RandomExtensionsTest, FewerElementsThanAskedComeBackInOrderWithoutDrawing) {
    const std::vector<int> three{7, 8, 9};
    const auto before = Random::DrawCount();
    EXPECT_EQ(Read(RandomExtensions::GetRandom(three, 5)), three);
    // Three asked of three is not a random order: the source order comes back. Shuffle is the call
    // that reorders everything.
    EXPECT_EQ(Read(RandomExtensions::GetRandom(three, 3)), three) << "count equal to the length takes all";
    EXPECT_EQ(Random::DrawCount(), before);
}

TEST_F(RandomExtensionsTest, CountZeroOrNegativeGivesNothingAndDrawsNothing) {
    const auto before = Random::DrawCount();
    EXPECT_TRUE(Read(RandomExtensions::GetRandom(five, 0)).empty());
    EXPECT_TRUE(Read(RandomExtensions::GetRandom(five, -2)).empty());
    EXPECT_TRUE(Read(RandomExtensions::GetRandom(std::vector<int>{}, 0)).empty());
    EXPECT_EQ(Random::DrawCount(), before);
}

TEST_F(RandomExtensionsTest, CountTwoDrawsExactlyTwiceWhileReadAndGivesDistinctElements) {
    const auto before = Random::DrawCount();
    auto picks = RandomExtensions::GetRandom(five, 2);
    EXPECT_EQ(Random::DrawCount(), before) << "nothing is drawn until the result is read";

    // begin() already draws the first pick, and each increment draws the next while picks remain.
    // The increment that reaches the end draws nothing.
    auto it = picks.begin();
    EXPECT_EQ(Random::DrawCount(), before + 1);
    const int first = *it;
    ++it;
    EXPECT_EQ(Random::DrawCount(), before + 2);
    const int second = *it;
    ++it;
    EXPECT_TRUE(it == picks.end());
    EXPECT_EQ(Random::DrawCount(), before + 2);

    EXPECT_NE(first, second);
    // The values in five are all different, so two different values prove that two different
    // elements were picked.
    EXPECT_TRUE(std::ranges::count(five, first) == 1 && std::ranges::count(five, second) == 1);
}

TEST_F(RandomExtensionsTest, DrawsFollowTheGeneratorAndRemoveEachPickFromTheList) {
    // Same seed: the picks are list[r1], then (list without it)[r2], ... with r from Range(0, n).
    Random::InitState(99);
    std::vector<int> expected;
    std::vector<int> list = five;
    for (int i = 0; i < 4; ++i) {
        const int r = Random::Range(0, static_cast<int>(list.size()));
        expected.push_back(list[static_cast<std::size_t>(r)]);
        // The later elements move up and keep their order. If r is 1 twice, the picks are 20 and
        // then 30; filling the gap with the last element would give 50 as the second pick.
        list.erase(list.begin() + r);
    }
    // Back to the same seed, so the call under test sees the numbers that the loop above used.
    Random::InitState(99);
    EXPECT_EQ(Read(RandomExtensions::GetRandom(five, 4)), expected);
}

TEST_F(RandomExtensionsTest, EachReadCopiesTheSourceAgainAndDrawsAgain) {
    auto picks = RandomExtensions::GetRandom(five, 3);
    // This may reallocate the vector's storage, so the result must refer to the vector itself and
    // fetch its elements only when read.
    five.push_back(60); // read by reference: the next read sees the change
    const auto before = Random::DrawCount();
    const auto first = Read(picks);
    const auto second = Read(picks);
    // Two readings of three picks each. The copy of the source is renewed each time, so picks
    // removed in the first reading are available again in the second.
    EXPECT_EQ(Random::DrawCount(), before + 6);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3u);
    // Six equals the new length, so everything comes back in order, including the added 60.
    EXPECT_EQ(Read(RandomExtensions::GetRandom(five, 6)), five);
}

TEST_F(RandomExtensionsTest, PicksComposeWithStandardViews) {
    // decltype does not evaluate the call, so these checks build no result and draw nothing.
    static_assert(std::ranges::input_range<decltype(RandomExtensions::GetRandom(five, 2))>);
    static_assert(std::ranges::view<decltype(RandomExtensions::Shuffle(five))>);
    const auto before = Random::DrawCount();
    const auto doubled =
        Read(RandomExtensions::GetRandom(five, 2) | std::views::transform([](int v) { return 2 * v; }));
    EXPECT_EQ(doubled.size(), 2u);
    // The transform passes the laziness on and reads each pick without causing a further draw.
    EXPECT_EQ(Random::DrawCount(), before + 2);
    for (int v : doubled) {
        // Halving undoes the doubling, so the result must be a value found in five.
        EXPECT_EQ(std::ranges::count(five, v / 2), 1);
    }
}

TEST_F(RandomExtensionsTest, KeepsATemporarySourceAlive) {
    // The temporary vector ends with this statement unless the result takes it over. It is read
    // only afterwards, so the result must own its source.
    auto picks = RandomExtensions::GetRandom(std::vector<std::string>{"a", "b"}, 5);
    std::vector<std::string> out;
    for (const std::string& value : picks) {
        out.push_back(value);
    }
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
}

// --- GetRandom(sequence) --------------------------------------------------------------------

TEST_F(RandomExtensionsTest, SinglePickIsUniformIndexOrDefaultWhenEmpty) {
    const auto before = Random::DrawCount();
    // An empty source gives a value-initialised element, here 0. A caller cannot tell that from a
    // real 0 in the sequence.
    EXPECT_EQ(RandomExtensions::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(RandomExtensions::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(Random::DrawCount(), before) << "an empty sequence draws nothing";

    Random::InitState(5);
    const int r = Random::Range(0, 5);
    Random::InitState(5);
    EXPECT_EQ(RandomExtensions::GetRandom(five), five[static_cast<std::size_t>(r)]);
    // InitState also sets the draw count back to zero, so this counts only the single draw made by
    // GetRandom.
    EXPECT_EQ(Random::DrawCount(), 1u);

    // A list has no index access, so the element must be reached by walking to the drawn position.
    const std::list<int> linked{1, 2, 3};
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(RandomExtensions::GetRandom(linked));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(RandomExtensionsTest, SinglePickOverAMapGivesAKeyValuePair) {
    const std::map<std::string, int> sections{{"a", 1}, {"b", 2}, {"c", 3}};
    std::set<std::string> keys;
    for (int i = 0; i < 100; ++i) {
        // A map's own elements have a const key. The result can be stored as a pair with a plain
        // key, and it is a copy that does not point into the map.
        const std::pair<std::string, int> pick = RandomExtensions::GetRandom(sections);
        EXPECT_EQ(sections.at(pick.first), pick.second);
        keys.insert(pick.first);
    }
    EXPECT_EQ(keys.size(), 3u);
    const auto empty = RandomExtensions::GetRandom(std::map<std::string, int>{});
    EXPECT_EQ(empty, (std::pair<std::string, int>{"", 0}));
}

// --- Shuffle --------------------------------------------------------------------------------

TEST_F(RandomExtensionsTest, ShuffleIsAPermutationDrawnAnewOnEachRead) {
    // Holds 0 to 19 in order, so sorting a shuffled copy must give this vector back if nothing was
    // lost or repeated.
    std::vector<int> many(20);
    for (int i = 0; i < 20; ++i) {
        many[static_cast<std::size_t>(i)] = i;
    }
    auto shuffled = RandomExtensions::Shuffle(many);
    const auto before = Random::DrawCount();
    const auto first = Read(shuffled);
    // The last element costs a draw too, although only one choice is left.
    EXPECT_EQ(Random::DrawCount(), before + 20) << "one draw per element";
    const auto second = Read(shuffled);
    EXPECT_EQ(Random::DrawCount(), before + 40);

    auto sorted = first;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, many);
    sorted = second;
    std::ranges::sort(sorted);
    EXPECT_EQ(sorted, many);
    // Two shuffles could agree by chance, but the seed set in SetUp makes the outcome the same on
    // each run.
    EXPECT_NE(first, second);
    EXPECT_NE(first, many);
}

TEST_F(RandomExtensionsTest, ShuffleTakesTheDrawnIndexOfWhatIsLeft) {
    Random::InitState(7);
    std::vector<int> expected;
    std::vector<int> list = five;
    // Runs until the list is empty, one draw for each of the five elements. GetRandom with a count
    // of five would draw nothing and keep the order.
    while (!list.empty()) {
        const int r = Random::Range(0, static_cast<int>(list.size()));
        expected.push_back(list[static_cast<std::size_t>(r)]);
        list.erase(list.begin() + r);
    }
    Random::InitState(7);
    EXPECT_EQ(Read(RandomExtensions::Shuffle(five)), expected);
    EXPECT_TRUE(Read(RandomExtensions::Shuffle(std::vector<int>{})).empty());
}

} // namespace
