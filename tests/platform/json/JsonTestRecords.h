/*
 * Supplies small records for JSON tests to read, write and compare. Each record describes itself
 * once, in a Fields template that passes every member's name and a reference to it to a visitor,
 * and the defaulted equality lets a test compare whole records after a round trip. Profile nests
 * the other records, and the EnumInfo specialisation at the end supplies the names for the enum's
 * numbers.
 */
#pragma once

#include "platform/core/EnumInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// Records shaped like the game's own files and analytics payloads.
namespace JsonTest {

// The gap before 5 makes value and position differ: Skipped is the third entry but not number 2.
enum class CompleteType { Normal = 0, Perfect = 1, Skipped = 5 };

struct UserContext {
    int CurrentLevel = 0;
    bool HapticEnabled = true;

    template <class Visitor>
    void Fields(Visitor& v) {
        v("CurrentLevel", CurrentLevel);
        v("HapticEnabled", HapticEnabled);
    }
    bool operator==(const UserContext&) const = default;
};

struct Audio {
    float Volume = 0.5f;
    bool Muted = false;

    template <class Visitor>
    void Fields(Visitor& v) {
        // The extra argument means a visitor must accept more than a name and a reference.
        v("Volume", Volume, "a tool marker, ignored by JSON");
        v("Muted", Muted);
    }
    bool operator==(const Audio&) const = default;
};

struct Level {
    std::string Name;
    CompleteType Complete = CompleteType::Normal;

    template <class Visitor>
    void Fields(Visitor& v) {
        v("Name", Name);
        v("Complete", Complete);
    }
    bool operator==(const Level&) const = default;
};

// One field of every supported kind.
struct Profile {
    // Non-zero defaults such as 7 and 3 let a comparison tell an untouched field from one that was
    // zeroed.
    int CurrentLevel = 7;
    unsigned char Lives = 3;
    std::int64_t Coins = 10;
    bool HapticEnabled = true;
    float Speed = 1.5f;
    double Distance = 2.0;
    std::string Name = "player";
    CompleteType Complete = CompleteType::Normal;
    std::vector<int> Scores{1, 2};
    std::vector<Level> Levels;
    Audio Sound;

    template <class Visitor>
    void Fields(Visitor& v) {
        v("CurrentLevel", CurrentLevel);
        v("Lives", Lives);
        v("Coins", Coins);
        v("HapticEnabled", HapticEnabled);
        v("Speed", Speed);
        v("Distance", Distance);
        v("Name", Name);
        v("Complete", Complete);
        v("Scores", Scores);
        v("Levels", Levels);
        v("Sound", Sound);
    }
    bool operator==(const Profile&) const = default;
};

} // namespace JsonTest

// Must be visible before anything uses EnumInfo for this type, and its numbers must match the
// enumerators above.
template <>
struct Platform::EnumInfo<JsonTest::CompleteType> {
    static constexpr std::array entries{EnumEntry{0, "Normal"}, EnumEntry{1, "Perfect"},
                                        EnumEntry{5, "Skipped"}};
};
