/*
 * Plants faults in a private copy of the shipped assets, starts a headless game on it and checks
 * what the player is told. A row of the Faults table goes through Plant, which parses, changes and
 * rewrites one JSON file, then through Start, which returns the start's error joined with the
 * captured log. The table's test wants a refused start and the expected message exactly once,
 * while the two fixed tests cover shipped files that load without a logged line and unknown
 * members that only warn. Plant must come before Start, and faults planted in one test add up.
 */
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/json/Json.h"
#include "support/TestWorld.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using Platform::Json;
using Quorvane::CommandLine;
using Quorvane::GameHost;

// A copy of the shipped assets with one fault planted in one file.
struct Fault {
    // Becomes the last part of the test's name through FaultName, so in the table it must be
    // unique and made of letters, digits and underscores.
    const char* name;
    const char* file;
    // Changes the parsed document in place; Plant then writes the result back over the copied
    // file.
    std::function<void(Json&)> plant;
    const char* expected; // the whole message: file, JSON path, what is expected
    // Goes into the options as the level to start. LevelWithoutAFinish sets Level1, the scene its
    // fault is planted in.
    const char* level = "";
};

// Looks only at the first object's components and returns a reference into the document, so an
// assignment by the caller changes the document itself.
Json& Component(Json& document, const char* type) {
    for (Json& component : document["objects"][0]["components"]) {
        if (component["type"] == type) {
            return component;
        }
    }
    // A template without this component stops the test here; returning quietly would leave nothing
    // planted and blame the loader for it.
    throw std::runtime_error(std::string("no ") + type);
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) {
        ++count;
    }
    return count;
}

// The TEST_F cases share this fixture but run without a parameter, so they must not call GetParam.
class DesignerFaultTest : public ::testing::TestWithParam<Fault> {
protected:
    DesignerFaultTest()
        : root(fs::temp_directory_path() / ("quorvane-fault-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
        // This also creates root itself, which has to exist before the copy can make the assets
        // folder inside it.
        fs::create_directories(root / "data");
        fs::copy(QUORVANE_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    }
    ~DesignerFaultTest() override { fs::remove_all(root); }

    void Plant(const Fault& fault) {
        const fs::path path = root / "assets" / fault.file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::optional<Json> document = Platform::JsonParse(text.str(), error);
        // A file that does not parse leaves here, before it is opened for writing, so the copy
        // keeps its text.
        ASSERT_TRUE(document) << error;
        fault.plant(*document);
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // in the file before Start reads it.
        std::ofstream(path, std::ios::trunc) << Platform::JsonDump(*document, true);
    }

    // Everything the player would be told: the start's error and the log.
    std::string Start(const Fault& fault, bool& started) {
        CommandLine options;
        options.headless = true;
        options.assetsDir = (root / "assets").string();
        options.dataDir = (root / "data").string();
        options.level = fault.level;
        Platform::ManualClock clock;
        // Made before the host, so that lines logged from its construction on are captured.
        Testing::LogCapture log;
        std::string error;
        {
            // The inner scope destroys the host before the log is read, so lines logged while it
            // shuts down count as well. No frame is stepped: what is told comes from starting and
            // stopping.
            GameHost host(options, clock);
            started = host.Start(error);
        }
        // A message that is both returned as the error and logged appears twice in this text,
        // which the tests' count of exactly one would catch.
        std::string told = error;
        for (const Testing::LogCapture::Line& line : log.Lines()) {
            told += "\n" + line.message;
        }
        return told;
    }

    fs::path root;
};

TEST_P(DesignerFaultTest, IsRefusedAtLoadWithOneMessageNamingTheFileThePlaceAndWhatIsExpected) {
    const Fault& fault = GetParam();
    Plant(fault);
    // Begins as the wrong answer, so that only the host's own result can make the check below
    // pass.
    bool started = true;
    const std::string told = Start(fault, started);
    EXPECT_FALSE(started) << fault.name;
    EXPECT_EQ(Occurrences(told, fault.expected), 1u) << fault.name << ", told:\n" << told;
}

// Follows the keys with a pointer, because a reference could not be moved on to the next node. The
// last key may be new: the unknown-member test adds "_sped1" this way.
void Set(Json& document, std::initializer_list<const char*> path, Json value) {
    Json* node = &document;
    for (const char* key : path) {
        node = &(*node)[key];
    }
    *node = std::move(value);
}

// Renames the section while keeping its contents; the copy has to be taken before the erase
// destroys the value. Two rows share it, one for the error and one for the warning of the same
// start.
void MisspellTheRoadSection(Json& settings) {
    Json road = settings["_roadSettings"];
    settings.erase("_roadSettings");
    settings["_roadSetings"] = road;
}

// The expected paths depend on the shipped files' layout. The Rigidbody is found by type but
// expected at index 0, and the level pushed onto "_levels" is expected at index 30, so the shipped
// list must hold exactly thirty. Reordering components or adding a level means changing these
// texts.
const Fault Faults[] = {
    {"MassZero", "templates/Truck.json", [](Json& d) { Component(d, "Rigidbody")["_mass"] = 0; },
     "templates/Truck.json: /objects/0/components/0/_mass: expected a number greater than 0, got 0"},
    {"MassNegative", "templates/Truck.json", [](Json& d) { Component(d, "Rigidbody")["_mass"] = -1000; },
     "templates/Truck.json: /objects/0/components/0/_mass: expected a number greater than 0, got -1000"},
    {"Speed1Zero", "settings.json",
     [](Json& d) {
         Set(d, {"_truckSettings", "_movement", "_speed1"}, 0);
     },
     "settings.json: /_truckSettings/_movement/_speed1: expected a number greater than 0, got 0"},
    {"Speed2Negative", "settings.json",
     [](Json& d) {
         Set(d, {"_truckSettings", "_movement", "_speed2"}, -20);
     },
     "settings.json: /_truckSettings/_movement/_speed2: expected a number greater than 0, got -20"},
    {"GravityUp", "physics.json",
     [](Json& d) {
         // Planted as a float but expected back as "9.81", so the message must not show the extra
         // digits a float gains when widened to double. The 1e+30 row asks the same.
         d["gravity"] = Json::array({0, 9.81f, 0});
     },
     "physics.json: /gravity: expected gravity pointing down (a negative y), e.g. [0, -9.81, 0], got [0, "
     "9.81, "
     "0]"},
    {"RoadWidthZero", "settings.json",
     [](Json& d) {
         // The width rows try both ends of the range: 0 and -8 lie below 0.1, 1e30 lies above 100.
         Set(d, {"_roadSettings", "_roadWidth"}, 0);
     },
     "settings.json: /_roadSettings/_roadWidth: expected a number from 0.1 to 100, got 0"},
    {"RoadWidthNegative", "settings.json",
     [](Json& d) {
         Set(d, {"_roadSettings", "_roadWidth"}, -8);
     },
     "settings.json: /_roadSettings/_roadWidth: expected a number from 0.1 to 100, got -8"},
    {"RoadWidthHuge", "settings.json",
     [](Json& d) {
         Set(d, {"_roadSettings", "_roadWidth"}, 1e30f);
     },
     "settings.json: /_roadSettings/_roadWidth: expected a number from 0.1 to 100, got 1e+30"},
    {"SettingsEmpty", "settings.json", [](Json& d) { d = Json::object(); },
     "settings.json: /_truckSettings/_template: expected the truck template, e.g. {\"asset\": "
     "\"templates/Truck.json\"}, got null (the file does not set it)"},
    {"TemplateNull", "settings.json",
     [](Json& d) {
         // A null written in the file is told apart from a missing member: only the SettingsEmpty
         // message ends with "(the file does not set it)".
         Set(d, {"_truckSettings", "_template"}, nullptr);
     },
     "settings.json: /_truckSettings/_template: expected the truck template, e.g. {\"asset\": "
     "\"templates/Truck.json\"}, got null"},
    // The typo is a warning with the likely name; what the section lacks then is the error.
    {"SectionMisspelt", "settings.json", MisspellTheRoadSection,
     "settings.json: /_roadSettings/_roadWidth: expected a number from 0.1 to 100, got 0 (the file does not "
     "set "
     "it)"},
    {"SectionMisspeltWarning", "settings.json", MisspellTheRoadSection,
     "settings.json: /_roadSetings: unknown member, ignored (did you mean '_roadSettings'?)"},
    {"LevelNotInTheBuild", "scenes/Main.json",
     [](Json& d) { d["objects"][0]["components"][0]["_levels"].push_back("Level99"); },
     "scenes/Main.json: /objects/0/components/0/_levels/30: expected the name of a scene in build.json"},
    {"LevelWithoutAFinish", "scenes/Level1.json",
     [](Json& d) {
         // The indices follow the scene's layout; the name check stops the row if that layout
         // moves, before the wrong object loses its components.
         Json& finishLine = d["objects"][1]["children"][5]["children"][4];
         ASSERT_EQ(finishLine["name"], "FinishLine");
         Json kept = Json::array();
         for (Json& component : finishLine["components"]) {
             // Both finish components go. The fault sits under objects/1 but is told at objects/2,
             // whose "_road" needs the finish.
             if (component["type"] != "FinishController" && component["type"] != "FinishPositioning") {
                 kept.push_back(component);
             }
         }
         finishLine["components"] = kept;
     },
     "scenes/Level1.json: /objects/2/components/0/_road: expected the level's road with its finish",
     "Level1"},
    {"BuildListBroken", "build.json", [](Json& d) { d["scenes"] = Json::array(); },
     "build.json: /scenes: expected a non-empty list of scenes"},
};

// Every shipped scene and template loads with every rule holding and without a warning.
TEST_F(DesignerFaultTest, EveryShippedSceneAndTemplateLoadsWithoutAWarning) {
    CommandLine options;
    options.headless = true;
    options.dataDir = (root / "data").string();
    Platform::ManualClock clock;
    GameHost host(options, clock);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    Platform::AssetDatabase assets(QUORVANE_ASSETS_DIR);
    // Made after the start, so only lines logged while validating count as failures.
    Testing::LogCapture log;
    std::size_t files = 0;
    for (const char* folder : {"scenes", "templates"}) {
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(fs::path(QUORVANE_ASSETS_DIR) / folder)) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            // Paths are given relative to the assets with forward slashes, such as
            // "scenes/Main.json".
            const std::string path = fs::relative(entry.path(), QUORVANE_ASSETS_DIR).generic_string();
            EXPECT_TRUE(assets.ValidateFile(path, error)) << error;
            ++files;
        }
    }
    // A floor on the count, so that a walk that finds few or no files cannot pass.
    EXPECT_GE(files, 30u);
    for (const Testing::LogCapture::Line& line : log.Lines()) {
        ADD_FAILURE() << line.message;
    }
}

// One rule for members no field reads, in every kind of designer file: a warning with the file, the
// path and the likely name, and the game starts.
TEST_F(DesignerFaultTest, UnknownMembersWarnOnceInEveryKindOfFileAndTheGameStarts) {
    struct Stray {
        Fault where;
        const char* warning;
    };
    const Stray strays[] = {
        {{"scene", "scenes/Main.json", [](Json& d) { d["objects"][0]["components"][0]["_levles"] = 1; }, ""},
         "scenes/Main.json: /objects/0/components/0/_levles: unknown member, ignored (did you mean "
         "'_levels'?)"},
        {{"template", "templates/Truck.json", [](Json& d) { Component(d, "Rigidbody")["_masss"] = 1; }, ""},
         "templates/Truck.json: /objects/0/components/0/_masss: unknown member, ignored (did you mean "
         "'_mass'?)"},
        {{"settings", "settings.json",
          [](Json& d) {
              Set(d, {"_truckSettings", "_movement", "_sped1"}, 1);
          },
          ""},
         "settings.json: /_truckSettings/_movement/_sped1: unknown member, ignored (did you mean "
         "'_speed1'?)"},
        {{"physics", "physics.json", [](Json& d) { d["gravty"] = 1; }, ""},
         "physics.json: /gravty: unknown member, ignored (did you mean 'gravity'?)"},
        {{"material", "materials/Sky.json", [](Json& d) { d["shadr"] = 1; }, ""},
         "materials/Sky.json: /shadr: unknown member, ignored (did you mean 'shader'?)"},
        {{"build list", "build.json", [](Json& d) { d["scenes"][0]["pth"] = 1; }, ""},
         "build.json: /scenes/0/pth: unknown member, ignored (did you mean 'path'?)"},
    };
    // The six strays sit in six different files and are all planted before a single start, so none
    // of them may stop the others from being told.
    for (const Stray& stray : strays) {
        Plant(stray.where);
    }
    bool started = false;
    // The empty plant function is never called, since Start reads only the level.
    const std::string told = Start(Fault{"all", "", {}, ""}, started);
    EXPECT_TRUE(started) << told;
    for (const Stray& stray : strays) {
        EXPECT_EQ(Occurrences(told, stray.warning), 1u) << stray.where.name << ", told:\n" << told;
    }
}

std::string FaultName(const ::testing::TestParamInfo<Fault>& fault) {
    return fault.param.name;
}

INSTANTIATE_TEST_SUITE_P(Planted, DesignerFaultTest, ::testing::ValuesIn(Faults), FaultName);

} // namespace
