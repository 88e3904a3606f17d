/*
 * Checks that ShortTypeName strips namespaces from a type's name, the unnamed one and those inside
 * template arguments included, while a built-in name such as int comes out unchanged.
 */
#include "platform/di/TypeName.h"

#include "platform/di/IFactory.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Game::Commands {
struct WinCommand {};
} // namespace Game::Commands

namespace {
struct Local {};
} // namespace

TEST(ShortTypeNameTest, DropsEveryQualifierAlsoInsideTemplateArguments) {
    EXPECT_EQ(Platform::ShortTypeName<Game::Commands::WinCommand>(), "WinCommand");
    EXPECT_EQ(Platform::ShortTypeName<Local>(), "Local");
    EXPECT_EQ((Platform::ShortTypeName<Platform::IFactory<Game::Commands::WinCommand, Local>>()),
              "IFactory<WinCommand, Local>");
    EXPECT_EQ(Platform::ShortTypeName<int>(), "int");
}
