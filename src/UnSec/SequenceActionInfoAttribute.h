#pragma once

#include <concepts>
#include <string_view>

namespace UnSec {

// What the editor's action menu shows for an action class. Each concrete action carries one as
// `static constexpr SequenceActionInfoAttribute SequenceActionInfo{...}`.
struct SequenceActionInfoAttribute {
    std::string_view ActionName;
    std::string_view HelpText;
};

template <class T>
concept HasSequenceActionInfo = requires {
    { T::SequenceActionInfo } -> std::convertible_to<SequenceActionInfoAttribute>;
};

} // namespace UnSec
