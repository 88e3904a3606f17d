#pragma once

#include "platform/core/Check.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <vector>

namespace Platform {

// Handles of a list as it stood when a walk began, for walks whose hooks may change that list
// (destroy, re-parent, add). The walk resolves each handle again before its call, so whatever a
// hook destroyed reads null and whatever it moved keeps its place in the walk.
//
// Walks nest (an Awake activates another tree): each pushes its frame above the outer one and pops
// it when done, so one buffer serves every depth and stops growing once it has held the deepest.
class SnapshotStack {
public:
    class Frame {
    public:
        ~Frame() {
            PLATFORM_CHECK(_stack._handles.size() == _base + _size, "a nested walk left its snapshot behind");
            _stack._handles.resize(_base);
        }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

        std::size_t Size() const { return _size; }
        // Null when the object is gone.
        template <class T>
        T* Resolve(std::size_t index) const {
            return static_cast<T*>(Object::Resolve(_stack._handles[_base + index]));
        }

    private:
        friend class SnapshotStack;
        Frame(SnapshotStack& stack, std::size_t base)
            : _stack(stack), _base(base), _size(stack._handles.size() - base) {}
        SnapshotStack& _stack;
        std::size_t _base;
        std::size_t _size;
    };

    // `handleOf(item)` gives the handle of each item of `items`.
    template <class Range, class HandleOf>
    [[nodiscard]] Frame Push(const Range& items, HandleOf&& handleOf) {
        const std::size_t base = _handles.size();
        for (const auto& item : items) {
            _handles.push_back(handleOf(item));
        }
        return Frame(*this, base);
    }

private:
    std::vector<ObjectHandle> _handles;
};

} // namespace Platform
