/*
 * Turns a report into its recording name by using the enum value as an index into a fixed table,
 * so the table's order must follow the enum's.
 */
#include "platform/input/InputObserver.h"

#include <array>
#include <cstddef>

namespace Platform {

std::string_view InputObserver::Name(Report report) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(Report::Count)> Names = {
        "pointer_down", "pointer_move", "pointer_up", "touch_begin", "touch_move", "touch_end",
        "touch_cancel", "key_down",     "key_up",     "pad",         "pad_button", "pad_axis"};
    const auto index = static_cast<std::size_t>(report);
    // Count, or a number cast from outside the enum, gives an empty view instead of reading past
    // the table.
    return index < Names.size() ? Names[index] : std::string_view();
}

} // namespace Platform
