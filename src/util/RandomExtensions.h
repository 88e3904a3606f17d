#pragma once

#include "platform/core/Random.h"
#include "util/RandomPickSequence.h"
#include "util/RandomSequenceValue.h"
#include "util/ShuffledSequence.h"

#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Quorvane {

// Random picks from any sequence, drawn from the engine's global generator so that they follow
// the last seed. An lvalue source is read by reference when the result is read; an rvalue source
// is kept inside the result.
class RandomExtensions {
public:
    // Up to `count` distinct elements, drawn while the result is read (see RandomPickSequence).
    template <std::ranges::viewable_range R>
    requires std::ranges::input_range<R>
    static auto GetRandom(R&& sequence, int count) {
        return RandomPickSequence<std::views::all_t<R>>(std::views::all(std::forward<R>(sequence)), count);
    }

    // One uniformly drawn element; the element type's default (no draw) when the sequence is empty.
    // Over a map it gives a key-value pair.
    template <std::ranges::input_range R>
    static RandomSequenceValueOf<R> GetRandom(R&& sequence) {
        using Value = RandomSequenceValueOf<R>;
        if constexpr (std::ranges::forward_range<R>) {
            // Counting and stepping gives the same draw as copying to a list, without the copy.
            const auto size = std::ranges::distance(sequence);
            if (size == 0) {
                return Value{};
            }
            const int r = Platform::Random::Range(0, static_cast<int>(size));
            return Value(*std::ranges::next(std::ranges::begin(sequence), r));
        } else {
            std::vector<Value> list;
            for (auto&& element : sequence) {
                list.emplace_back(std::forward<decltype(element)>(element));
            }
            if (list.empty()) {
                return Value{};
            }
            return std::move(
                list[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(list.size())))]);
        }
    }

    // Every element once, in an order drawn while the result is read; each read draws anew.
    template <std::ranges::viewable_range R>
    requires std::ranges::input_range<R>
    static auto Shuffle(R&& sequence) {
        return ShuffledSequence<std::views::all_t<R>>(std::views::all(std::forward<R>(sequence)));
    }
};

} // namespace Quorvane
