#pragma once

#include <cstddef>

namespace UiTesting {

// Counts heap allocations (operator new and ImGui's allocator) while a counter lives.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

    // Routes ImGui's allocations through the counter; call before creating ImGui contexts.
    static void InstallImGuiAllocator();
};

} // namespace UiTesting
