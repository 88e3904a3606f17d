#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Platform {

struct EnumEntry {
    long long value;
    std::string_view name;
};

// Specialise per enumeration that is written by member name:
//   template <> struct Platform::EnumInfo<FailReason> {
//       static constexpr std::array entries{EnumEntry{0, "Unknown"}, EnumEntry{1, "Collision"}};
//   };
template <class E>
struct EnumInfo;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires { EnumInfo<E>::entries; };

template <ReflectedEnum E>
std::string_view EnumName(E value) {
    for (const EnumEntry& entry : EnumInfo<E>::entries) {
        if (entry.value == static_cast<long long>(value)) {
            return entry.name;
        }
    }
    return {};
}

template <ReflectedEnum E>
std::optional<E> EnumParse(std::string_view name) {
    for (const EnumEntry& entry : EnumInfo<E>::entries) {
        if (entry.name == name) {
            return static_cast<E>(entry.value);
        }
    }
    return std::nullopt;
}

} // namespace Platform
