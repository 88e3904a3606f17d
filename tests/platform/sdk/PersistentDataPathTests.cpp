/*
 * Checks how PersistentDataPath picks the data folder from an override and three environment
 * variables, and that Resolve creates it while Locate does not. The table-driven cases set all
 * four inputs, so the machine's real settings cannot influence them. The override is shared by the
 * whole process, so the tests that set it clear it again.
 */
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "platform/sdk/PersistentDataPath.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Platform {
namespace {

// Every case runs with all four settings under control; "@" stands for the test's own folder.
struct PathCase {
    const char* name;
    const char* overrideFolder;
    // For the three variables, null means unset and "" means set but empty. The rules treat both
    // alike, and the cases check that.
    const char* dataDir;
    const char* xdgDataHome;
    const char* home;
    const char* expected; // null: an error
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class PersistentDataPathRules : public testing::TestWithParam<PathCase> {
protected:
    // An empty path removes the override, which would otherwise win in later tests.
    void TearDown() override { PersistentDataPath::SetOverride({}); }

    // Replaces the first "@" only, which is enough as each setting names one path.
    std::string Expand(const char* text) const {
        std::string value = text;
        if (const std::size_t at = value.find('@'); at != std::string::npos) {
            value.replace(at, 1, _root.Path().string());
        }
        return value;
    }
    // The temporary string from Expand lives until the end of the full expression, so the pointer
    // stays valid during the call.
    void Assign(const char* name, const char* value) {
        _environment.Assign(name, value != nullptr ? Expand(value).c_str() : nullptr);
    }

    Testing::TempFolder _root;
    Testing::ScopedEnvironment _environment;
};

TEST_P(PersistentDataPathRules, ChoosesAndCreatesTheFolder) {
    const PathCase& c = GetParam();
    PersistentDataPath::SetOverride(c.overrideFolder != nullptr ? Expand(c.overrideFolder) : std::string());
    Assign("QUORVANE_DATA_DIR", c.dataDir);
    Assign("XDG_DATA_HOME", c.xdgDataHome);
    Assign("HOME", c.home);

    std::string error;
    const std::optional<std::filesystem::path> folder = PersistentDataPath::Resolve(error);
    // The message has to name the variables that were looked at and the --data-dir option, so that
    // a user can see how to solve it.
    if (c.expected == nullptr) {
        EXPECT_FALSE(folder.has_value());
        EXPECT_NE(error.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << error;
        EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(folder.has_value()) << error;
    EXPECT_EQ(*folder, std::filesystem::path(Expand(c.expected)));
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

// The order of precedence is the override, QUORVANE_DATA_DIR, XDG_DATA_HOME, then HOME. The first
// two are used exactly as given. The other two get Quorvane/Quorvane appended, HOME with
// .local/share in between.
INSTANTIATE_TEST_SUITE_P(
    Rules, PersistentDataPathRules,
    testing::Values(PathCase{"xdg_data_home", nullptr, nullptr, "@/xdg", "@/home", "@/xdg/Quorvane/Quorvane"},
                    PathCase{"home_without_xdg", nullptr, nullptr, nullptr, "@/home",
                             "@/home/.local/share/Quorvane/Quorvane"},
                    PathCase{"empty_xdg_counts_as_unset", nullptr, nullptr, "", "@/home",
                             "@/home/.local/share/Quorvane/Quorvane"},
                    PathCase{"environment_override", nullptr, "@/env", "@/xdg", "@/home", "@/env"},
                    PathCase{"data_dir_beats_everything", "@/flag", "@/env", "@/xdg", "@/home", "@/flag"},
                    PathCase{"data_dir_without_home", "@/flag", nullptr, nullptr, nullptr, "@/flag"},
                    PathCase{"neither_set", nullptr, nullptr, nullptr, nullptr, nullptr},
                    PathCase{"both_empty", nullptr, "", "", "", nullptr}),
    [](const testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

TEST(PersistentDataPath, LocateChoosesWithoutCreating) {
    Testing::TempFolder root;
    Testing::ScopedEnvironment environment;
    // This variable would win over XDG_DATA_HOME if the machine had it set.
    environment.Unset("QUORVANE_DATA_DIR");
    environment.Set("XDG_DATA_HOME", (root / "xdg").string());
    std::string error;
    EXPECT_EQ(PersistentDataPath::Locate(error), root / "xdg" / "Quorvane" / "Quorvane");
    // Not even the parent folder may appear.
    EXPECT_FALSE(std::filesystem::exists(root / "xdg"));
}

TEST(PersistentDataPath, RelativeOverrideIsMadeAbsolute) {
    Testing::TempFolder root;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root.Path());
    PersistentDataPath::SetOverride("relative/data");
    std::string error;
    const auto folder = PersistentDataPath::Resolve(error);
    // The override and the working folder are put back before the first ASSERT, since a failing
    // ASSERT leaves the test at once.
    PersistentDataPath::SetOverride({});
    std::filesystem::current_path(previous);
    ASSERT_TRUE(folder.has_value()) << error;
    // The working folder is reported with symbolic links resolved, so the expected path needs
    // canonical() where the temporary folder lies behind a link.
    EXPECT_EQ(*folder, std::filesystem::canonical(root.Path()) / "relative" / "data");
}

TEST(PersistentDataPath, AFileInTheWayIsAnErrorNamingThePath) {
    Testing::TempFolder root;
    // The temporary stream closes at the end of this statement, so the file is in place before
    // Resolve runs.
    std::ofstream(root / "taken") << "not a folder";
    PersistentDataPath::SetOverride(root / "taken");
    std::string error;
    const auto folder = PersistentDataPath::Resolve(error);
    PersistentDataPath::SetOverride({});
    EXPECT_FALSE(folder.has_value());
    EXPECT_NE(error.find((root / "taken").string()), std::string::npos) << error;
}

} // namespace
} // namespace Platform
