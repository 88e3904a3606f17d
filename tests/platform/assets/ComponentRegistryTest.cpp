/*
 * Tests the registry that creates components by name: registration and clashes, lookup in both
 * directions, and which registry is current. The tests use local registries, so the global one is
 * only compared by address.
 */
#include "platform/assets/ComponentRegistry.h"

#include "TestComponents.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
using namespace Platform;
using namespace AssetsTest;

TEST(ComponentRegistryTest, CreatesRegisteredTypesWithTheirNameAndRefusesClashes) {
    Testing::TestWorld world;
    Testing::LogCapture log;
    ComponentRegistry registry;
    EXPECT_TRUE(registry.Register<Spawner>("Spawner"));
    EXPECT_TRUE(registry.Register<Spawner>("Spawner")) << "registering again is harmless";
    // The same name for a different type is refused and logged, and the first registration stays
    // in force, as the Create below shows.
    EXPECT_FALSE(registry.Register<Probe>("Spawner"));
    EXPECT_TRUE(log.Contains("'Spawner' is already registered"));

    std::unique_ptr<Component> made = registry.Create("Spawner");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Spawner*>(made.get()), nullptr);
    EXPECT_EQ(made->TypeName(), "Spawner");
    // Create wants the exact name. Closest forgives case and a missing letter, but gives an empty
    // name when nothing is near.
    EXPECT_EQ(registry.Create("Spawners"), nullptr);
    EXPECT_EQ(registry.Closest("spawnr"), "Spawner");
    EXPECT_EQ(registry.Closest("Truck"), "");

    Spawner inCode;
    EXPECT_EQ(registry.NameOf(inCode), "Spawner") << "a component made in code is known by its type";
    Probe unknown;
    EXPECT_EQ(registry.NameOf(unknown), "");
}

TEST(ComponentRegistryTest, AScopeMakesALocalRegistryCurrent) {
    ComponentRegistry local;
    EXPECT_EQ(&ComponentRegistry::Current(), &ComponentRegistry::Global());
    {
        ComponentRegistry::Scope scope(local);
        EXPECT_EQ(&ComponentRegistry::Current(), &local);
    }
    EXPECT_EQ(&ComponentRegistry::Current(), &ComponentRegistry::Global());
}

TEST(ComponentRegistryTest, TypeNamesOutliveTheirRegistry) {
    std::unique_ptr<Component> made;
    {
        ComponentRegistry shortLived;
        // The name is put together at run time, so no string literal keeps it alive after the
        // registry is gone.
        shortLived.Register<Marker>(std::string("Mark") + "er");
        made = shortLived.Create("Marker");
    }
    EXPECT_EQ(made->TypeName(), "Marker");
}

} // namespace
