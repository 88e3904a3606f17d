/*
 * Checks small pure helpers: testing a layer number against a bit mask, and converting, scaling,
 * measuring and summing vectors. The vector cases take the ground plane as x and z, so a
 * two-dimensional y stands for the three-dimensional z.
 */
#include "util/LayerMaskExtensions.h"
#include "util/VectorExtension.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace Quorvane;
using Platform::Vector2;
using Platform::Vector2Int;
using Platform::Vector3;

TEST(LayerMaskExtensionsTest, IncludesExactlyTheSetBits) {
    struct Case {
        std::uint32_t mask;
        int layer;
        bool included;
    };
    // 0b1010 has bits 1 and 3 set, so layer 2 is out. Layers 32 and -1 must give false even for a
    // full mask: shifting a 32-bit value by such amounts is undefined in C++, so the range has to
    // be checked before the shift.
    const Case cases[] = {
        {0u, 0, false},           {1u, 0, true},
        {0b1010u, 1, true},       {0b1010u, 2, false},
        {0b1010u, 3, true},       {0x80000000u, 31, true},
        {0xFFFFFFFFu, 17, true},  {0x7FFFFFFFu, 31, false},
        {0xFFFFFFFFu, 32, false}, {0xFFFFFFFFu, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMaskExtensions::IncludesLayer(c.mask, c.layer), c.included)
            << "mask " << c.mask << " layer " << c.layer;
    }
    EXPECT_TRUE(LayerMaskExtensions::IncludesLayer(-1, 31)) << "signed masks: every layer";
    EXPECT_FALSE(LayerMaskExtensions::IncludesLayer(std::int32_t{1 << 8}, 7));
}

TEST(VectorExtensionTest, GroundPlaneConversions) {
    EXPECT_EQ(VectorExtension::ToVector2(Vector3(1, 2, 3)), Vector2(1, 3));
    EXPECT_EQ(VectorExtension::ToVector2(Vector2Int(4, -5)), Vector2(4, -5));
    EXPECT_EQ(VectorExtension::AddY(Vector2(1, 3), 2.0f), Vector3(1, 2, 3));
    EXPECT_EQ(VectorExtension::AddY(Vector2Int(1, 3), 2), Platform::Vector3Int(1, 2, 3));
    EXPECT_EQ(VectorExtension::SetY(Vector3(1, 2, 3), 9.0f), Vector3(1, 9, 3));
    EXPECT_EQ(VectorExtension::Scaled(Vector3(1, 2, 3), 2, 0, -1), Vector3(2, 0, -3));
    EXPECT_EQ(VectorExtension::Scaled(Vector2(1, 2), 3, 4), Vector2(3, 8));
    // The difference is (3, 4, 0), whose length is 5.
    EXPECT_FLOAT_EQ(VectorExtension::DistanceTo(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f);
    EXPECT_FLOAT_EQ(VectorExtension::DistanceTo(Vector2(0, 0), Vector2(-3, 4)), 5.0f);
}

TEST(VectorExtensionTest, SumOfSelectedVectors) {
    struct Item {
        Vector3 position;
    };
    const std::vector<Item> items{{Vector3(1, 0, 0)}, {Vector3(0, 2, 0)}, {Vector3(0, 0, 3)}};
    EXPECT_EQ(VectorExtension::Sum(items, [](const Item& i) { return i.position; }), Vector3(1, 2, 3));
    // The selector's return type decides the type of the sum: here x and z are kept, giving (1,
    // 3).
    EXPECT_EQ(
        VectorExtension::Sum(items, [](const Item& i) { return VectorExtension::ToVector2(i.position); }),
        Vector2(1, 3));
    // An empty list sums to zero, and a member pointer works as a selector too.
    EXPECT_EQ(VectorExtension::Sum(std::vector<Item>{}, &Item::position), Vector3(0));
}

} // namespace
