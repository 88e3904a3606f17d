#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace Platform {

// Suggestions for misspelt names ("did you mean 'BoxCollider'?").
class Spelling {
public:
    // Edit distance, ignoring case.
    static std::size_t Distance(std::string_view a, std::string_view b);
    // The candidate closest to `name` if it is close enough to be a likely typo; empty otherwise.
    static std::string_view Closest(std::string_view name, std::span<const std::string_view> candidates);
};

} // namespace Platform
