/*
 * Replaces the global allocation functions with versions that add one to a counter and then hand
 * the request to glibc. At start-up the executable address ranges of the loaded modules go into a
 * table, each with an owner chosen by the module's file name. A counted call looks its return
 * address up in that table, which picks the counter to raise. The Bench functions read running
 * totals, so a caller measures a stretch of work as the difference of two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

enum class Owner : std::uint8_t { Ours, Bullet, Driver };

// Indexed by Owner, so the size must follow the number of enumerators. The counters are zero
// before any code runs, so allocations made during start-up can already be counted.
std::atomic<std::uint64_t> g_counts[3]{};

// The code segments of the program and of the libraries loaded with it.
struct Segment {
    std::uintptr_t begin;
    std::uintptr_t end;
    Owner owner;
};
Segment g_segments[128];
int g_segmentCount = 0;

bool Contains(const char* name, const char* part) {
    return std::strstr(name, part) != nullptr;
}

Owner OwnerOf(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return Owner::Ours; // the program itself
    }
    if (Contains(name, "libBullet") || Contains(name, "libLinearMath")) {
        return Owner::Bullet;
    }
    // The leading slash ties a match to the start of a file name: /usr/lib/libm.so.6 matches,
    // /usr/lib/libfoo-libm.so does not. The vDSO is listed without a path, so its entry has no
    // slash.
    for (const char* ours : {"/libstdc++", "/libc.so", "/libm.so", "/libgcc_s", "/libfmt", "/libbenchmark",
                             "/ld-linux", "linux-vdso"}) {
        if (Contains(name, ours)) {
            return Owner::Ours;
        }
    }
    return Owner::Driver;
}

int AddSegments(dl_phdr_info* info, std::size_t, void*) {
    // Once the table is full, further segments are left out, and calls from them count as the
    // driver's.
    for (int i = 0; i < info->dlpi_phnum && g_segmentCount < 128; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0) {
            const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            // The range is half-open: a load address of 0x10000, a p_vaddr of 0x1000 and a p_memsz
            // of 0x500 give 0x11000 up to, but not including, 0x11500.
            g_segments[g_segmentCount++] = {begin, begin + header.p_memsz, OwnerOf(info->dlpi_name)};
        }
    }
    return 0;
}

// Libraries that are there from the start are known by the time the benchmarks run; a driver
// opened later is not, and counts as the driver's.
const bool g_scanned = [] {
    dl_iterate_phdr(AddSegments, nullptr);
    return true;
}();

// Runs inside malloc, so it must not allocate: that would lead back into Count without end. An
// address outside the table, or a call made before the scan has filled it, keeps the default,
// Driver.
void Count(const void* caller) {
    Owner owner = Owner::Driver;
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < g_segmentCount; ++i) {
        if (address >= g_segments[i].begin && address < g_segments[i].end) {
            owner = g_segments[i].owner;
            break;
        }
    }
    g_counts[static_cast<int>(owner)].fetch_add(1, std::memory_order_relaxed);
}

// operator new's caller is the one that asked; its own call to malloc is not counted again.
void* NewBlock(std::size_t size, std::size_t alignment, const void* caller) {
    Count(caller);
    // operator new must give a non-null pointer even for zero bytes, and the throwing forms take
    // null for failure.
    if (size == 0) {
        size = 1;
    }
    // Forms without an alignment pass 0 and take the malloc path. Where max_align_t is aligned to
    // 16, a request for 16 goes there too, and one for 64 goes to memalign.
    return alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size) : __libc_malloc(size);
}

} // namespace

std::uint64_t Bench::AllocationCount() {
    return g_counts[static_cast<int>(Owner::Ours)].load(std::memory_order_relaxed) + BulletAllocationCount();
}

std::uint64_t Bench::BulletAllocationCount() {
    return g_counts[static_cast<int>(Owner::Bullet)].load(std::memory_order_relaxed);
}

std::uint64_t Bench::DriverAllocationCount() {
    return g_counts[static_cast<int>(Owner::Driver)].load(std::memory_order_relaxed);
}

extern "C" {
void* malloc(std::size_t size) {
    // The return address has to be read in the replacement itself; read inside Count, it would
    // point into this program and make each call look like ours.
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count(__builtin_return_address(0));
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
}

void* operator new(std::size_t size) {
    if (void* p = NewBlock(size, 0, __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = NewBlock(size, 0, __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = NewBlock(size, static_cast<std::size_t>(alignment), __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = NewBlock(size, static_cast<std::size_t>(alignment), __builtin_return_address(0))) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlock(size, 0, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlock(size, 0, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewBlock(size, static_cast<std::size_t>(alignment), __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewBlock(size, static_cast<std::size_t>(alignment), __builtin_return_address(0));
}
void operator delete(void* p) noexcept {
    // The blocks handed out above all come from glibc's heap, which finds a block by its pointer
    // alone, so the forms with a size or an alignment ignore them. Frees are not counted.
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
