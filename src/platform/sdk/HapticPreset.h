#pragma once

#include "platform/core/EnumInfo.h"

#include <array>

namespace Platform {

// The short patterns every phone can play without a clip. None (-1) plays nothing; the order of
// the values is the order a preset list shows them in, None last when taken as unsigned.
enum class HapticPreset {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// True for the playable patterns (not None, nor a value outside the list).
constexpr bool IsPlayablePreset(HapticPreset preset) {
    return static_cast<int>(preset) >= static_cast<int>(HapticPreset::Selection) &&
           static_cast<int>(preset) <= static_cast<int>(HapticPreset::SoftImpact);
}

template <>
struct EnumInfo<HapticPreset> {
    static constexpr std::array entries{
        EnumEntry{-1, "None"},        EnumEntry{0, "Selection"},   EnumEntry{1, "Success"},
        EnumEntry{2, "Warning"},      EnumEntry{3, "Failure"},     EnumEntry{4, "LightImpact"},
        EnumEntry{5, "MediumImpact"}, EnumEntry{6, "HeavyImpact"}, EnumEntry{7, "RigidImpact"},
        EnumEntry{8, "SoftImpact"},
    };
};

} // namespace Platform
