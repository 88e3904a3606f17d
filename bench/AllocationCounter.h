#pragma once

#include <cstdint>

// Counts every operator new in the benchmark binary (the binary replaces the global operators).
namespace Bench {
std::uint64_t AllocationCount();
} // namespace Bench
