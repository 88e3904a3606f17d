#pragma once

#include <ranges>
#include <type_traits>
#include <utility>

namespace Quorvane {

// The element type a random sequence keeps in its working list: a map's pair<const K, V> is held
// as pair<K, V> so that the list can remove from its middle.
template <class T>
struct RandomSequenceValue {
    using Type = std::remove_cv_t<T>;
};

template <class K, class V>
struct RandomSequenceValue<std::pair<K, V>> {
    using Type = std::pair<std::remove_cv_t<K>, std::remove_cv_t<V>>;
};

template <class R>
using RandomSequenceValueOf = typename RandomSequenceValue<std::ranges::range_value_t<R>>::Type;

} // namespace Quorvane
