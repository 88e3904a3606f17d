#include "AllocationCounter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Testing {
namespace {

// The no-allocation tests mean nothing unless the counter really sees operator new.
TEST(AllocationCounter, SeesHeapAllocations) {
    const AllocationCounter allocations;
    auto text = std::make_unique<std::string>(100, 'x');
    EXPECT_GE(allocations.Count(), 2u);
    EXPECT_EQ(text->size(), 100u);
}

} // namespace
} // namespace Testing
