#pragma once

#include "platform/core/Random.h"
#include "util/RandomSequenceValue.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Quorvane {

// The elements of a source in random order, drawn while they are read: reading starts by copying
// the source, and each step draws one of the elements left. Every new read (begin()) draws anew.
template <std::ranges::view V>
class ShuffledSequence : public std::ranges::view_interface<ShuffledSequence<V>> {
public:
    using value_type = RandomSequenceValueOf<V>;

    ShuffledSequence() = default;
    explicit ShuffledSequence(V source) : _source(std::move(source)) {}

    class Iterator {
    public:
        using value_type = ShuffledSequence::value_type;
        using iterator_concept = std::input_iterator_tag;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(ShuffledSequence* owner) : _owner(owner) {}

        const value_type& operator*() const { return _owner->_list.back(); }
        const value_type* operator->() const { return &_owner->_list.back(); }
        Iterator& operator++() {
            _owner->Next();
            return *this;
        }
        void operator++(int) { _owner->Next(); }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.AtEnd(); }

    private:
        bool AtEnd() const { return !_owner->_dealing; }
        ShuffledSequence* _owner = nullptr;
    };

    Iterator begin() {
        _list.clear();
        for (auto&& element : _source) {
            _list.emplace_back(std::forward<decltype(element)>(element));
        }
        _dealing = false;
        Deal();
        return Iterator(this);
    }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    // The drawn element is moved to the back of the list (the others keep their order) and handed
    // out from there; it leaves the list when the reader moves on.
    void Next() {
        _list.pop_back();
        Deal();
    }

    void Deal() {
        if (_list.empty()) {
            _dealing = false;
            return;
        }
        const auto r =
            static_cast<std::ptrdiff_t>(Platform::Random::Range(0, static_cast<int>(_list.size())));
        std::rotate(_list.begin() + r, _list.begin() + r + 1, _list.end());
        _dealing = true;
    }

    V _source;
    std::vector<value_type> _list;
    bool _dealing = false; // the back of the list is being handed out
};

} // namespace Quorvane
