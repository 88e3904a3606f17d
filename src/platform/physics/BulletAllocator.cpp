/*
 * Serves Bullet's allocations from free lists of fixed block sizes, so that repeated requests
 * seldom reach the heap. Allocate rounds a request up to a size class and reuses a freed block of
 * that class if there is one; Free finds the class in the header before the block and puts it back
 * on its list. Larger requests go straight to malloc and free.
 */
#include "platform/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstddef>
#include <cstdlib>

namespace Platform {

namespace {

constexpr std::uint32_t Magic = 0x51B0A110u;
constexpr std::uint32_t Large = 0xFFFFFFFFu;
constexpr std::size_t ClassSizes[] = {64, 128, 256, 512, 1024, 2048, 4096};
constexpr std::size_t ClassCount = sizeof(ClassSizes) / sizeof(ClassSizes[0]);

// 16 bytes keep the blocks 16-aligned; Bullet aligns within them as it needs.
struct alignas(16) Header {
    std::uint32_t magic;
    std::uint32_t sizeClass;
};
static_assert(sizeof(Header) == 16);

// Lives in the first bytes of a freed block's own memory, so the lists need no storage and the
// header before it stays intact.
struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free[ClassCount] = {};
std::uint64_t g_requests = 0;
std::uint64_t g_heap = 0;
bool g_installed = false;

void* Allocate(std::size_t size) {
    ++g_requests;
    std::uint32_t sizeClass = Large;
    // Takes the first class that fits: 100 bytes get a 128 byte block, 5000 bytes stay Large.
    for (std::size_t i = 0; i < ClassCount; ++i) {
        if (size <= ClassSizes[i]) {
            sizeClass = static_cast<std::uint32_t>(i);
            break;
        }
    }
    if (sizeClass != Large && g_free[sizeClass] != nullptr) {
        FreeBlock* block = g_free[sizeClass];
        g_free[sizeClass] = block->next;
        // The header still holds the right magic and class from the block's first allocation.
        return block;
    }
    ++g_heap;
    const std::size_t bytes = sizeClass != Large ? ClassSizes[sizeClass] : size;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (header == nullptr) {
        return nullptr;
    }
    header->magic = Magic;
    header->sizeClass = sizeClass;
    // The caller gets the memory just past the header, and Free steps back by the same amount.
    return header + 1;
}

void Free(void* memory) {
    if (memory == nullptr) {
        return;
    }
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->magic != Magic) {
        std::free(memory); // not ours (allocated before Install)
        return;
    }
    if (header->sizeClass == Large) {
        header->magic = 0;
        std::free(header);
        return;
    }
    // Blocks of a size class are kept for reuse and not returned to the heap, so memory stays at
    // its peak use.
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = g_free[header->sizeClass];
    g_free[header->sizeClass] = block;
}

} // namespace

void BulletAllocator::Install() {
    if (!g_installed) {
        btAlignedAllocSetCustom(Allocate, Free);
        g_installed = true;
    }
}

// Counts reused blocks too; the difference from HeapAllocations is what the free lists served.
std::uint64_t BulletAllocator::Requests() {
    return g_requests;
}
std::uint64_t BulletAllocator::HeapAllocations() {
    return g_heap;
}

} // namespace Platform
