#pragma once

#include "platform/core/Random.h"
#include "util/RandomSequenceValue.h"

#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Quorvane {

// Up to `count` distinct elements of a source, drawn while they are read. Reading starts by copying
// the source; when it holds no more than `count` elements they all come back in their order with no
// draw at all, otherwise each element is drawn from what is left when the reader reaches it. Every
// new read (begin()) starts over from the source and draws again.
template <std::ranges::view V>
class RandomPickSequence : public std::ranges::view_interface<RandomPickSequence<V>> {
public:
    using value_type = RandomSequenceValueOf<V>;

    RandomPickSequence() = default;
    RandomPickSequence(V source, int count) : _source(std::move(source)), _count(count) {}

    class Iterator {
    public:
        using value_type = RandomPickSequence::value_type;
        using iterator_concept = std::input_iterator_tag;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(RandomPickSequence* owner) : _owner(owner) {}

        const value_type& operator*() const { return _owner->Current(); }
        const value_type* operator->() const { return &_owner->Current(); }
        Iterator& operator++() {
            _owner->Advance();
            return *this;
        }
        void operator++(int) { _owner->Advance(); }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.AtEnd(); }

    private:
        bool AtEnd() const { return _owner->Finished(); }
        RandomPickSequence* _owner = nullptr;
    };

    Iterator begin() {
        Restart();
        return Iterator(this);
    }
    std::default_sentinel_t end() const { return std::default_sentinel; }

private:
    void Restart() {
        _list.clear();
        for (auto&& element : _source) {
            _list.emplace_back(std::forward<decltype(element)>(element));
        }
        _remaining = _count;
        _index = 0;
        _takeAll = static_cast<std::size_t>(_count < 0 ? 0 : _count) >= _list.size();
        if (!_takeAll && _remaining > 0) {
            Draw();
        }
    }

    void Advance() {
        if (_takeAll) {
            ++_index;
            return;
        }
        // The element handed out leaves the list only when the reader moves past it.
        _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(_index));
        --_remaining;
        if (_remaining > 0) {
            Draw();
        }
    }

    void Draw() {
        _index = static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(_list.size())));
    }

    bool Finished() const { return _takeAll ? _index >= _list.size() : _remaining <= 0; }
    const value_type& Current() const { return _list[_index]; }

    V _source;
    int _count = 0;
    std::vector<value_type> _list;
    int _remaining = 0;
    std::size_t _index = 0;
    bool _takeAll = true;
};

} // namespace Quorvane
