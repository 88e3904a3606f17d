/*
 * Replaces the global new and delete of the program it is linked into and counts allocations while
 * at least one AllocationCounter exists. ImGui is counted too once InstallImGuiAllocator has run.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <imgui.h>
#include <new>

namespace {

std::atomic<int> counters{0};
// One total shared by all counters and threads.
std::atomic<std::size_t> allocations{0};

void Note() {
    if (counters.load(std::memory_order_relaxed) > 0) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

void* Allocate(std::size_t size) {
    Note();
    // malloc(0) may return null, which would look like a failure, while operator new must return a
    // usable pointer.
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Returns null on failure instead of throwing, unlike Allocate.
void* ImGuiAllocate(std::size_t size, void*) {
    Note();
    return std::malloc(size);
}

void ImGuiFree(void* p, void*) {
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Memory from the operators above comes from malloc, so each form of delete has to end in free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace UiTesting {

AllocationCounter::AllocationCounter() {
    // Starting a counter resets the shared total, also for a counter that is already running.
    allocations = 0;
    ++counters;
}

AllocationCounter::~AllocationCounter() {
    --counters;
}

std::size_t AllocationCounter::Count() const {
    return allocations.load();
}

void AllocationCounter::InstallImGuiAllocator() {
    ImGui::SetAllocatorFunctions(ImGuiAllocate, ImGuiFree);
}

} // namespace UiTesting
