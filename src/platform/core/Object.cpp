/*
 * Keeps the table that turns an ObjectHandle into a live object or null. The constructor claims a
 * slot and copies its index and generation into the object's handle; the destructor empties the
 * slot and raises the generation, so handles from the earlier occupant stop matching in Resolve.
 * Freed slots are reused, last freed first.
 */
#include "platform/core/Object.h"

#include <vector>

namespace Platform {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a default handle is null
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
};

Table& Objects() {
    static Table table;
    return table;
}
} // namespace

Object::Object() {
    Table& table = Objects();
    std::uint32_t index = 0;
    if (!table.freeList.empty()) {
        index = table.freeList.back();
        table.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    table.slots[index].object = this;
    _handle = {index, table.slots[index].generation};
    ++table.live;
}

Object::~Object() {
    Table& table = Objects();
    Slot& slot = table.slots[_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    // The generation wraps to 0 after 4294967295. It skips to 1 because a handle with generation 0
    // means never assigned.
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    table.freeList.push_back(_handle.index);
    --table.live;
}

const std::string& Object::Name() const {
    static const std::string empty;
    return empty;
}

Object* Object::Resolve(ObjectHandle handle) {
    const Table& table = Objects();
    if (handle.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[handle.index];
    // Example: the first object gets handle {1, 1}. Once it is destroyed slot 1 has generation 2,
    // so {1, 1} gives null even when a new object sits there.
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Objects().live; }

} // namespace Platform
