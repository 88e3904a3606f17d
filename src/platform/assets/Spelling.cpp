/*
 * Finds the likeliest intended name by edit distance: Closest runs Distance against each candidate
 * and keeps the best one under a limit that grows with the name's length.
 */
#include "platform/assets/Spelling.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Platform {

// Keeps one row of the edit table: after round i, row[j] is the cost of turning the first i
// characters of `a` into the first j of `b`. For "cat" and "cut" the row goes 0 1 2 3, 1 0 1 2, 2
// 1 1 2, 3 2 2 1, giving 1.
std::size_t Spelling::Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The casts matter because std::tolower is undefined for negative char values.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string_view Spelling::Closest(std::string_view name, std::span<const std::string_view> candidates) {
    std::string_view best;
    // One above the largest accepted distance: names under 12 characters allow 2 edits, 16
    // characters allow 4. On a tie the earlier candidate stays.
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 4) + 1;
    for (std::string_view candidate : candidates) {
        const std::size_t distance = Distance(name, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Platform
