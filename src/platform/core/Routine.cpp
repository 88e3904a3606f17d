/*
 * Supplies the memory for coroutine frames and logs exceptions that escape a routine. A new frame
 * takes a block from the free list of its size class, or a fresh one from malloc, and a destroyed
 * frame goes back to that list. The lists have no lock, so routines must not be created or
 * destroyed on two threads at once.
 */
#include "platform/core/Routine.h"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Log.h"

namespace Platform {

namespace {
// Size classes for coroutine frames; freed frames are kept for reuse. Frames above the largest
// class go to the heap directly.
constexpr std::array<std::size_t, 6> FrameClasses{128, 256, 512, 1024, 2048, 4096};

struct FramePool {
    std::array<std::vector<void*>, FrameClasses.size()> free;

    ~FramePool() {
        for (auto& list : free) {
            for (void* frame : list) {
                std::free(frame);
            }
        }
    }

    static int ClassOf(std::size_t size) {
        for (std::size_t i = 0; i < FrameClasses.size(); ++i) {
            if (size <= FrameClasses[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const int sizeClass = FramePool::ClassOf(size);
    if (sizeClass >= 0) {
        auto& list = Pool().free[static_cast<std::size_t>(sizeClass)];
        if (!list.empty()) {
            void* frame = list.back();
            list.pop_back();
            return frame;
        }
        // Allocate the full class size, since the block may later serve a larger frame of that
        // class. A 300-byte frame gets 512 bytes and can be reused for one of 500.
        size = FrameClasses[static_cast<std::size_t>(sizeClass)];
    }
    if (void* frame = std::malloc(size)) {
        return frame;
    }
    throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* pointer, std::size_t size) {
    const int sizeClass = FramePool::ClassOf(size);
    if (sizeClass < 0) {
        std::free(pointer);
        return;
    }
    Pool().free[static_cast<std::size_t>(sizeClass)].push_back(pointer);
}

// The exception is logged and goes no further. The routine then reaches its final suspend as
// usual, so an outer routine awaiting it resumes as if it had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::ErrorFormat("A routine ended with an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

} // namespace Platform
