#pragma once

#include "platform/core/EnumInfo.h"

#include <array>

namespace Quorvane {

// A moment of the game flow that a sound marks.
enum class GameSoundEvent { Win = 0, Lose = 1, PizzaAdded = 2, PizzaRemoved = 3 };

} // namespace Quorvane

template <>
struct Platform::EnumInfo<Quorvane::GameSoundEvent> {
    static constexpr std::array entries{EnumEntry{0, "Win"}, EnumEntry{1, "Lose"}, EnumEntry{2, "PizzaAdded"},
                                        EnumEntry{3, "PizzaRemoved"}};
};
