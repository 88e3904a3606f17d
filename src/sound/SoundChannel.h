#pragma once

#include "platform/core/EnumInfo.h"

#include <array>

namespace Quorvane {

// Which of the player's volumes a control sets.
enum class SoundChannel { Music = 0, Effects = 1 };

} // namespace Quorvane

template <>
struct Platform::EnumInfo<Quorvane::SoundChannel> {
    static constexpr std::array entries{EnumEntry{0, "Music"}, EnumEntry{1, "Effects"}};
};
