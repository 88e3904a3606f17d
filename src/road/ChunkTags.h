#pragma once

#include "platform/core/EnumInfo.h"

#include <array>
#include <cstdint>

namespace Quorvane {

// What a road chunk is good for. A chunk carries one combination, and selection compares whole
// combinations: Easy | Start is not Easy.
enum class ChunkTags : std::int32_t {
    None = 0,
    Easy = 1,
    Hard = 2,
    Start = 4,
    End = 8,
};

constexpr ChunkTags operator|(ChunkTags a, ChunkTags b) {
    return static_cast<ChunkTags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ChunkTags operator&(ChunkTags a, ChunkTags b) {
    return static_cast<ChunkTags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

} // namespace Quorvane

// Every combination has a name, so files read "Easy, Start" rather than 5.
template <>
struct Platform::EnumInfo<Quorvane::ChunkTags> {
    static constexpr std::array entries{
        EnumEntry{0, "None"},
        EnumEntry{1, "Easy"},
        EnumEntry{2, "Hard"},
        EnumEntry{3, "Easy, Hard"},
        EnumEntry{4, "Start"},
        EnumEntry{5, "Easy, Start"},
        EnumEntry{6, "Hard, Start"},
        EnumEntry{7, "Easy, Hard, Start"},
        EnumEntry{8, "End"},
        EnumEntry{9, "Easy, End"},
        EnumEntry{10, "Hard, End"},
        EnumEntry{11, "Easy, Hard, End"},
        EnumEntry{12, "Start, End"},
        EnumEntry{13, "Easy, Start, End"},
        EnumEntry{14, "Hard, Start, End"},
        EnumEntry{15, "Easy, Hard, Start, End"},
    };
};
