#pragma once

#include <cstddef>

namespace Testing {

// Counts calls of the global operator new (replaced for this test binary) from construction on.
class AllocationCounter {
public:
    AllocationCounter();
    std::size_t Count() const;

private:
    std::size_t _start;
};

} // namespace Testing
