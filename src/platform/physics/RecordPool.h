#pragma once

#include "platform/physics/PhysicsHandle.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Platform {

// Records of one kind, kept in slots that never move (Bullet objects point at them) and are reused
// under a new generation once freed. A freed record is Reset at once (its Bullet objects go) but
// stays constructed, so that its lists keep their capacity for the next one.
template <class Record>
class RecordPool {
public:
    // A new record, and the handle that finds it.
    Record& Add(std::uint32_t world, PhysicsHandle& handle) {
        std::uint32_t slot = 0;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& entry = _slots[slot];
        entry.live = true;
        handle = PhysicsHandle{world, slot, entry.generation};
        return entry.record;
    }

    // Null when the handle is stale; the caller has checked the handle's world.
    Record* Find(const PhysicsHandle& handle) {
        if (handle.slot >= _slots.size()) {
            return nullptr;
        }
        Slot& entry = _slots[handle.slot];
        return entry.generation == handle.generation && entry.live ? &entry.record : nullptr;
    }

    void Remove(PhysicsHandle handle) { // a copy: it may live in the record
        if (Find(handle) == nullptr) {
            return;
        }
        Slot& entry = _slots[handle.slot];
        entry.record.Reset();
        entry.live = false;
        ++entry.generation;
        _free.push_back(handle.slot);
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        bool live = false;
        Record record;
    };

    std::deque<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

} // namespace Platform
