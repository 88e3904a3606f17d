/*
 * Checks how haptic requests travel from the static Haptics functions and from HapticSource
 * components to an installed DesktopHaptics backend, and what the backend keeps of them. The
 * fixture installs a backend of its own for each test, so play counts start at zero. The
 * DesktopHaptics tests call a backend directly to check its bounded history and that playing needs
 * no allocation.
 */
#include "AllocationCounter.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/DesktopHaptics.h"
#include "platform/sdk/HapticSource.h"
#include "platform/sdk/Haptics.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Platform {
namespace {

using Played = DesktopHaptics::Played;

// A desktop backend installed for the test, removed afterwards.
class HapticsTest : public testing::Test {
protected:
    void SetUp() override { Haptics::SetBackend(&_haptics); }
    // The installed pointer outlives the fixture, so it has to be cleared before _haptics is
    // destroyed.
    void TearDown() override { Haptics::SetBackend(nullptr); }

    // An empty clip name gives a source that has no clip to play.
    HapticSource& MakeSource(const std::string& clip) {
        HapticSource& source = GameObject::Create("Haptic").AddComponent<HapticSource>();
        source.SetClip(HapticClip(clip, 0.25f));
        return source;
    }

    Testing::TestWorld _world;
    DesktopHaptics _haptics;
};

// A clip record also carries the fallback preset, so a backend that cannot play the clip still
// knows what to use.
TEST_F(HapticsTest, RecordsPresetsAndSourcesInOrderWithWhatTheyCarry) {
    HapticSource& source = MakeSource("DriftTick");
    source.SetLevel(0.6f);
    source.SetFrequencyShift(-0.2f);
    source.SetFallbackPreset(HapticPreset::LightImpact);

    Haptics::PlayPreset(HapticPreset::Selection);
    source.Play();
    // Moves the frame counter on by one, which the comparison of frame numbers at the end relies
    // on.
    _world.Step();
    Haptics::PlayPreset(HapticPreset::HeavyImpact);

    const std::vector<Played> played = _haptics.History();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].kind, Played::Kind::Preset);
    EXPECT_EQ(played[0].preset, HapticPreset::Selection);
    EXPECT_EQ(played[1].kind, Played::Kind::Clip);
    EXPECT_EQ(played[1].clip, "DriftTick");
    EXPECT_FLOAT_EQ(played[1].duration, 0.25f);
    EXPECT_FLOAT_EQ(played[1].level, 0.6f);
    EXPECT_FLOAT_EQ(played[1].frequencyShift, -0.2f);
    EXPECT_EQ(played[1].preset, HapticPreset::LightImpact);
    EXPECT_EQ(played[2].preset, HapticPreset::HeavyImpact);
    EXPECT_EQ(played[2].frame, played[1].frame + 1);
}

// The playable patterns have the values 0 to 8 and None is -1, so 9 is the first value past the
// list.
TEST_F(HapticsTest, NoPresetAndValuesOutsideTheListPlayNothing) {
    Haptics::PlayPreset(HapticPreset::None);
    Haptics::PlayPreset(static_cast<HapticPreset>(9));
    Haptics::PlayPreset(static_cast<HapticPreset>(10));
    // A source without a clip falls back to its preset, and to nothing when that names none.
    HapticSource& source = MakeSource("");
    source.SetFallbackPreset(9);
    source.Play();
    EXPECT_EQ(_haptics.PlayCount(), 0u);

    // With a playable fallback the same source does play, and the record is of the preset kind,
    // not an empty clip.
    source.SetFallbackPreset(HapticPreset::Warning);
    source.Play();
    const std::vector<Played> played = _haptics.History();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].kind, Played::Kind::Preset);
    EXPECT_EQ(played[0].preset, HapticPreset::Warning);
}

// Requests made while switched off are dropped, not stored: after switching on, the history holds
// only the one later play.
TEST_F(HapticsTest, SwitchedOffNothingPlaysUntilSwitchedOnAgain) {
    HapticSource& source = MakeSource("Boost");
    _haptics.SetEnabled(false);
    Haptics::PlayPreset(HapticPreset::Selection);
    source.Play();
    EXPECT_EQ(_haptics.PlayCount(), 0u);
    EXPECT_FALSE(Haptics::Backend().Enabled());

    _haptics.SetEnabled(true);
    source.Play();
    ASSERT_EQ(_haptics.History().size(), 1u);
    EXPECT_EQ(_haptics.History()[0].clip, "Boost");
}

TEST_F(HapticsTest, WithoutABackendSourcesPlaySilently) {
    Haptics::SetBackend(nullptr);
    MakeSource("Boost").Play();
    Haptics::PlayPreset(HapticPreset::Selection);
    EXPECT_EQ(_haptics.PlayCount(), 0u);
    // Even with none installed, Backend() returns a reference to some backend, so callers need no
    // null check.
    EXPECT_NE(&Haptics::Backend(), &_haptics);
}

// With room for three, the plays of "d" and "e" push out "a" and "b". PlayCount still counts all
// five, so it can exceed the size of the history.
TEST(DesktopHaptics, KeepsTheLatestPlaysOldestFirst) {
    DesktopHaptics haptics(3);
    for (const char* clip : {"a", "b", "c", "d", "e"}) {
        haptics.PlayClip({.clip = clip});
    }
    std::vector<std::string> clips;
    for (const Played& played : haptics.History()) {
        clips.push_back(played.clip);
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(haptics.PlayCount(), 5u);
    haptics.Clear();
    EXPECT_TRUE(haptics.History().empty());
}

// 100 plays go through a history of four, so records are reused many times. Storing a name of 28
// characters must not allocate even then.
TEST(DesktopHaptics, PlayingAllocatesNothing) {
    DesktopHaptics haptics(4);
    const std::string clip = "DriftTickWithAFairlyLongName"; // beyond the small-string buffer
    // Created after the backend and the string, so that their own allocations are not counted.
    const Testing::AllocationCounter allocations;
    for (int i = 0; i < 50; ++i) {
        haptics.PlayClip({.clip = clip, .level = 0.5f});
        haptics.PlayPreset(HapticPreset::Selection);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(haptics.PlayCount(), 100u);
}

// Read as unsigned, -1 becomes the largest value and so sorts behind 8.
TEST(HapticPreset, NineLibraryPatternsThenNoneWhenOrderedAsUnsigned) {
    // A preset list ordered by unsigned value puts None (-1) last, after the nine patterns.
    std::vector<EnumEntry> entries(EnumInfo<HapticPreset>::entries.begin(),
                                   EnumInfo<HapticPreset>::entries.end());
    std::sort(entries.begin(), entries.end(), [](const EnumEntry& a, const EnumEntry& b) {
        return static_cast<unsigned>(a.value) < static_cast<unsigned>(b.value);
    });
    ASSERT_EQ(entries.size(), 10u);
    for (std::size_t i = 0; i < 9; ++i) {
        // Value and position must agree, which rules out gaps and duplicates in the nine patterns.
        EXPECT_EQ(entries[i].value, static_cast<long long>(i)) << entries[i].name;
        EXPECT_TRUE(IsPlayablePreset(static_cast<HapticPreset>(entries[i].value))) << entries[i].name;
    }
    EXPECT_EQ(entries[0].name, "Selection");
    EXPECT_EQ(entries[9].name, "None");
    EXPECT_FALSE(IsPlayablePreset(HapticPreset::None));
}

} // namespace
} // namespace Platform
