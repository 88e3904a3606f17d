#pragma once

#include <cstdint>

// Counts every allocation in the benchmark binary: the binary replaces every global operator new
// (plain, array, aligned, nothrow) and malloc, calloc, realloc, memalign, posix_memalign and
// aligned_alloc, which the shared libraries then call too. Each allocation is put down to the code
// that asked for it by its return address: ours (this program, the C and C++ runtime, fmt and
// Bullet) or the graphics driver and window system (everything else: Mesa, SDL, X11, and libraries
// opened after start-up).
namespace Bench {
// Ours, Bullet's included.
std::uint64_t AllocationCount();
// Bullet's own, part of AllocationCount.
std::uint64_t BulletAllocationCount();
// The driver's and window system's.
std::uint64_t DriverAllocationCount();
} // namespace Bench
