/*
 * Runs the bake command as a user would, on authoring files written into a temporary assets
 * folder, and checks its exit code, its messages and the scene it writes. Level builds a small
 * authoring file that the tests vary; Write stores it, Bake runs the command and Read loads the
 * result. The successful cases check chunk order, placed contents, path samples and traffic cars,
 * while the last test feeds in broken files and expects an error with no scene.
 */
#include "support/CommandRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

// `quorvane bake` on authoring files written here, over a copy of the shipped templates, materials and tags.

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class BakeCommandTest : public ::testing::Test {
protected:
    BakeCommandTest()
        : assets(fs::temp_directory_path() /
                 ("quorvane-bake-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(assets);
        // The tests add and change templates, so they work on a copy and the shipped assets stay
        // as they are.
        fs::copy(fs::path(QUORVANE_ASSETS_DIR) / "templates", assets / "templates",
                 fs::copy_options::recursive);
        fs::copy(fs::path(QUORVANE_ASSETS_DIR) / "materials", assets / "materials",
                 fs::copy_options::recursive);
        fs::copy(fs::path(QUORVANE_ASSETS_DIR) / "tags", assets / "tags", fs::copy_options::recursive);
        // Authoring files go into the first folder and baked scenes come out in the second, under
        // the same file name.
        fs::create_directories(assets / "authoring");
        fs::create_directories(assets / "scenes");
    }
    ~BakeCommandTest() override { fs::remove_all(assets); }

    // Runs the bake on one file; standard output and error together.
    std::string Bake(const std::string& file, int& exitCode) {
        const Testing::CommandResult result =
            Testing::RunQuorvane("--assets " + assets.string() + " bake " + file);
        exitCode = result.exitCode;
        return result.output;
    }

    void Write(const std::string& file, const json& content) {
        // The stream closes when the function returns, so the file is complete before Bake starts
        // the command that reads it.
        std::ofstream out(assets / file);
        out << content.dump(2);
    }

    json Read(const std::string& file) {
        std::ifstream in(assets / file);
        return json::parse(in);
    }

    static json Chunk(const std::string& name) { return {{"asset", "templates/chunks/" + name + ".json"}}; }

    // A small level: start, two straights, finish; the finish found from the finish chunk.
    static json Level(json assembly, json controller = json()) {
        // A controller passed in replaces this default entirely. With _length 2 the level has
        // slots 0 to 3: start, two road chunks and finish.
        if (controller.is_null()) {
            controller = {{"type", "LevelController"},
                          {"_startPart", Chunk("Start")},
                          {"_roadParts", json::array({Chunk("Straight"), Chunk("RampUp")})},
                          {"_finishPart", Chunk("Finish")},
                          {"_length", 2}};
        }
        // The order matters: the tests reach the level as objects[0] and the path as objects[1],
        // both here and in the baked scene.
        return {{"assembly", assembly},
                {"objects", json::array({{{"name", "Level"}, {"components", json::array({controller})}},
                                         {{"name", "Path"},
                                          {"components", json::array({{{"type", "RoadPathController"},
                                                                       {"_step", 2.0},
                                                                       {"_startPoint", 5}}})}}})}};
    }

    // A copy of a chunk template under another name, its references following it.
    json Renamed(const std::string& chunk, const std::string& name) {
        std::string text = Read("templates/chunks/" + chunk + ".json").dump();
        // Matching the opening quote limits the change to strings that begin with the chunk's
        // name. The quote itself stays, so the new name goes in at at + 1. Moving on by the new
        // name's length lands on its last letter, so the search does not go over the replaced text
        // from its start again, even when the new name begins with the old one.
        for (std::size_t at = 0; (at = text.find('"' + chunk, at)) != std::string::npos; at += name.size()) {
            text.replace(at + 1, chunk.size(), name);
        }
        return json::parse(text);
    }

    // Looks at direct children only and returns the first match, or null when there is none. The
    // pointer leads into the object passed in, so that JSON must outlive it.
    static const json* Child(const json& object, const std::string& name) {
        if (!object.contains("children")) {
            return nullptr;
        }
        for (const json& child : object["children"]) {
            if (child["name"] == name) {
                return &child;
            }
        }
        return nullptr;
    }

    fs::path assets;
};

TEST_F(BakeCommandTest, AssemblesALevelWithItsContentsPathAndFinish) {
    json barrier = {{"chunk", 2},
                    {"template", {{"asset", "templates/props/Barrier.json"}}},
                    {"position", {3.0, 1.5, 30.0}},
                    {"name", "RightBarrier"}};
    Write("authoring/Small.json", Level({{"contents", json::array({barrier})}}));
    int exitCode = -1;
    const std::string output = Bake("authoring/Small.json", exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("wrote scenes/Small.json: 4 chunks"), std::string::npos) << output;

    const json scene = Read("scenes/Small.json");
    const json& level = scene["objects"][0];
    ASSERT_EQ(level["name"], "Level");
    std::vector<std::string> chunks;
    std::vector<float> starts;
    for (const json& chunk : level["children"]) {
        chunks.push_back(chunk["name"].get<std::string>());
        starts.push_back(chunk["transform"]["position"][2].get<float>());
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"Start", "Straight", "RampUp", "Finish"}));
    // Each chunk starts where the one before it ends: the start chunk is 40 m long and the next
    // two 60 m each, giving 0, 40, 100 and 160.
    EXPECT_EQ(starts, (std::vector<float>{0.0f, 40.0f, 100.0f, 160.0f}));
    EXPECT_EQ(level["components"][0]["_parts"].size(), 4u);

    const json* placed = Child(level["children"][2], "RightBarrier");
    ASSERT_NE(placed, nullptr) << "the barrier is a child of slot 2";
    // The authoring entry sets no tag, so this one must have come from the barrier's template.
    EXPECT_EQ(placed->at("tag"), "Instakill");
    EXPECT_EQ(placed->at("transform")["position"], json({3.0, 1.5, 30.0}));

    const json& path = scene["objects"][1]["components"][0];
    EXPECT_EQ(path["_road"], json({{"ref", "Level"}})) << "pointed at the level controller";
    // Requires a sample at index _count as well, one more than _count itself.
    EXPECT_GE(path["_points"].size(), path["_count"].get<std::size_t>() + 1);
    // The finish line stands 20 m into the finish chunk: on the sample there.
    const float realStep = path["_realStep"].get<float>();
    const int endpoint = path["_endpoint"].get<int>();
    const json& points = path["_points"];
    // The path has samples only at multiples of its step, so the nearest one may miss 160 + 20 =
    // 180 by up to half a step.
    EXPECT_NEAR(points[static_cast<std::size_t>(endpoint)][2].get<float>(), 180.0f, realStep * 0.5f);
    const json* finishLine = Child(level["children"][3], "FinishLine");
    ASSERT_NE(finishLine, nullptr);
    // The tolerance is far tighter than half a step because the line itself must stand on the
    // chosen sample. Its position is local to the finish chunk, hence the added 160.
    EXPECT_NEAR(160.0f + finishLine->at("transform")["position"][2].get<float>(),
                points[static_cast<std::size_t>(endpoint)][2].get<float>(), 1e-3f)
        << "the finish sits on the path's finish";
}

// A chunk template's own contents go onto every copy of it, before the level's; the bake reads
// the template behind each placed chunk, so the copies carry what the prop templates are today.
TEST_F(BakeCommandTest, AChunkTemplatesContentsGoOntoEveryCopy) {
    json straight = Renamed("Straight", "Walled");
    // Contents in a chunk template need no chunk number, unlike those of a level: they belong to
    // whichever slot the chunk fills.
    straight["contents"] = json::array({{{"template", {{"asset", "templates/props/LoseWall.json"}}},
                                         {"position", {-3.0, 0.0, 10.0}},
                                         {"name", "Wall"}}});
    Write("templates/chunks/Walled.json", straight);
    json controller = {{"type", "LevelController"},
                       {"_startPart", Chunk("Start")},
                       {"_roadParts", json::array({Chunk("Walled"), Chunk("Straight")})},
                       {"_finishPart", Chunk("Finish")},
                       {"_length", 3}};
    Write("authoring/Walls.json", Level(json::object(), controller));
    int exitCode = -1;
    const std::string output = Bake("authoring/Walls.json", exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    const json scene = Read("scenes/Walls.json");
    const json& level = scene["objects"][0];
    std::vector<std::string> walled;
    for (const json& chunk : level["children"]) {
        if (const json* wall = Child(chunk, "Wall")) {
            walled.push_back(chunk["name"].get<std::string>());
            EXPECT_EQ(wall->at("transform")["position"], json({-3.0, 0.0, 10.0}));
        }
    }
    EXPECT_EQ(walled, (std::vector<std::string>{"Walled", "Walled"})) << "slots 1 and 3, not the straight";
}

TEST_F(BakeCommandTest, ASeededLevelFollowsItsSeedAndNotesAShortSection) {
    // The section must draw exactly three chunks tagged Hard, but only two of the three road parts
    // below qualify, GapCentre and BridgeLeft. This forces the shortfall that the bake should note
    // without failing.
    Write("templates/levels/sections/Greedy.json",
          {{"objects", json::array({{{"name", "Greedy"},
                                     {"components",
                                      json::array({{{"type", "RandomLevelSection"},
                                                    {"_countMin", 3},
                                                    {"_countMax", 3},
                                                    {"_chunks", json::array({{{"_tags", "Hard"}}})}}})}}})}});
    Write("templates/levels/profiles/Greedy.json",
          {{"objects",
            json::array({{{"name", "GreedyProfile"},
                          {"components",
                           json::array({{{"type", "RandomLevelProfile"},
                                         {"_sections", json::array({{{"asset", "templates/levels/sections/"
                                                                               "Greedy.json"}}})}}})}}})}});
    const json controller = {
        {"type", "RandomLevelController"},
        {"_startPart", Chunk("Start")},
        {"_roadParts", json::array({Chunk("Straight"), Chunk("GapCentre"), Chunk("BridgeLeft")})},
        {"_finishPart", Chunk("Finish")},
        {"_sequence",
         json::array(
             {{{"_variants", json::array({{{"asset", "templates/levels/profiles/Greedy.json"}}})}}})}};
    Write("authoring/Seeded.json", Level({{"seed", 10}, {"level", 4}}, controller));
    int exitCode = -1;
    std::string output = Bake("authoring/Seeded.json", exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_NE(
        output.find("note: authoring/Seeded.json: RandomLevelController on 'Level': section 'Greedy' drew 3 "
                    "chunks but has 2 candidates"),
        std::string::npos)
        << output;
    const json first = Read("scenes/Seeded.json");
    const json& level = first["objects"][0];
    // Start, the two candidates and finish. The third draw is dropped, not filled with a repeat,
    // so _chunkLength is 2 as well.
    ASSERT_EQ(level["children"].size(), 4u);
    EXPECT_EQ(level["children"][1]["name"], "GapCentre") << "both candidates, in their order";
    EXPECT_EQ(level["children"][2]["name"], "BridgeLeft");
    EXPECT_EQ(level["components"][0]["_chunkLength"], 2);

    // Baking again replaces the same scene file, so the first result was read into memory
    // beforehand.
    output = Bake("authoring/Seeded.json", exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_EQ(Read("scenes/Seeded.json"), first) << "the same seed gives the same level";
}

TEST_F(BakeCommandTest, TrafficCarsStandOnTheirLanesWhereTheContentsPutThem) {
    // Builds a content entry for slot 1, the first road chunk, with x and z measured from that
    // chunk's start. The template's name also serves as the object's name, by which it is found
    // later.
    const auto car = [](const char* templ, double x, double z) {
        return json{{"chunk", 1},
                    {"template", {{"asset", std::string("templates/") + templ + ".json"}}},
                    {"position", {x, 0.0, z}},
                    {"name", templ}};
    };
    const json file = Level(
        {{"contents", json::array({car("TrafficCar", 3.0, 30.0), car("TrafficCarOncoming", -1.5, 10.0)})}});
    Write("authoring/Traffic.json", file);
    int exitCode = -1;
    std::string output = Bake("authoring/Traffic.json", exitCode);
    // The fixture leaves settings.json out on purpose, so this first bake has to fail.
    EXPECT_EQ(exitCode, 1) << "no settings, no road width";
    EXPECT_NE(output.find("authoring/Traffic.json: the traffic cars need the road width from settings.json"),
              std::string::npos)
        << output;

    // Only the settings are added; the authoring file is unchanged, so the second bake shows that
    // they were all it lacked.
    fs::copy_file(fs::path(QUORVANE_ASSETS_DIR) / "settings.json", assets / "settings.json");
    output = Bake("authoring/Traffic.json", exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    const json scene = Read("scenes/Traffic.json");
    const json& straight = scene["objects"][0]["children"][1];
    const json& path = scene["objects"][1]["components"][0];
    // Oncoming path positions count back from the far end, one step past the last sample.
    const float oppositeZero = path["_distance"].get<float>() + path["_realStep"].get<float>();
    struct Expected {
        const char* name;
        float z; // World z of the car: the straight starts at z = 40.
        float x;
        float startPosition;
        float roadLane; // Across the 8 m road less the 2 m truck: 3 m is the edge lane.
        float forwardZ;
    };
    // The truck's centre can move (8 - 2) / 2 = 3 m to either side, so x = 3 is lane 3 / 3 = 1.
    // The oncoming car at x = -1.5 would be lane -0.5, but it faces the other way, which swaps the
    // sides and gives 0.5. Adding the chunk's start at 40 to the local z of 30 and 10 gives 70 and
    // 50.
    for (const Expected& e :
         {Expected{"TrafficCar", 70.0f, 3.0f, 70.0f, 1.0f, 1.0f},
          Expected{"TrafficCarOncoming", 50.0f, -1.5f, oppositeZero - 50.0f, 0.5f, -1.0f}}) {
        SCOPED_TRACE(e.name);
        const json* placed = Child(straight, e.name);
        ASSERT_NE(placed, nullptr);
        const json& position = placed->at("transform")["position"];
        EXPECT_NEAR(position[0].get<float>(), e.x, 1e-3f);
        EXPECT_NEAR(position[1].get<float>(), 0.0f, 1e-3f) << "on the flat road's surface";
        EXPECT_NEAR(40.0f + position[2].get<float>(), e.z, 1e-3f);
        const json* controller = nullptr;
        // Searches by type, so the check does not depend on where the template lists the
        // component.
        for (const json& component : placed->at("components")) {
            if (component["type"] == "TrafficCarController") {
                controller = &component;
            }
        }
        ASSERT_NE(controller, nullptr);
        EXPECT_NEAR(controller->at("_startPosition").get<float>(), e.startPosition, 1e-2f);
        EXPECT_NEAR(controller->at("_roadLane").get<float>(), e.roadLane, 1e-3f);
        EXPECT_EQ(controller->at("_pathController"), json({{"ref", "Path"}}));
        // The rotation turns +z onto the lane's forward: a half turn about y for oncoming traffic.
        const json rotation = placed->at("transform").value("rotation", json({0.0, 0.0, 0.0, 1.0}));
        const float y = rotation[1].get<float>();
        // This is the z part of +z after a turn about y by a unit quaternion: y = 0 gives 1, and y
        // = 1 or -1 gives -1, so either direction of half turn passes.
        EXPECT_NEAR(1.0f - 2.0f * y * y, e.forwardZ, 1e-3f);
    }
}

TEST_F(BakeCommandTest, BrokenAuthoringFilesAreErrorsThatSayWhatAndWhere) {
    const json content = {{"chunk", 9}, {"template", {{"asset", "templates/props/Barrier.json"}}}};
    json noLevel = Level(json::object());
    // Takes out the level object and leaves the path, so there is no controller to assemble.
    noLevel["objects"].erase(0);
    json farEnd = Level(json::object());
    farEnd["objects"][1]["components"][0]["_endpoint"] = 9999;
    json badTemplate = Level(json::object());
    badTemplate["objects"][0]["components"][0]["_startPart"] = Chunk("NoSuchChunk");
    // The fault sits in the chunk template, not in the level that uses it, so the expected message
    // names the template's file.
    json brokenChunk = Renamed("Straight", "Broken");
    brokenChunk["contents"] = json::array({{{"template", {{"asset", "templates/props/NoSuchProp.json"}}}}});
    Write("templates/chunks/Broken.json", brokenChunk);
    json brokenContents = Level(json::object());
    brokenContents["objects"][0]["components"][0]["_roadParts"] = json::array({Chunk("Broken")});
    json emptyRoad = Level(json::object());
    emptyRoad["objects"][0]["components"][0]["_roadParts"] = json::array();
    struct Case {
        const char* name;
        json file;
        const char* message;
    };
    // Each name becomes the authoring file's name, so it must match the path inside the expected
    // message. The messages are searched for as parts of the output, so some leave out the
    // beginning or the end.
    const std::vector<Case> cases{
        {"NoLevel", noLevel,
         "authoring/NoLevel.json: an authoring file holds exactly one LevelController or "
         "RandomLevelController to assemble, this one has 0"},
        {"FarChunk", Level({{"contents", json::array({content})}}),
         "authoring/FarChunk.json: /assembly/contents/0/chunk: there is no chunk 9; the level has slots 0 "
         "(start) "
         "to 3 (finish)"},
        {"NoTemplate", Level({{"contents", json::array({{{"chunk", 1}}})}}),
         "authoring/NoTemplate.json: /assembly/contents/0/template: missing"},
        {"FarEnd", farEnd, "RoadPathController on 'Path': _startPoint 5 and _endpoint 9999 must satisfy"},
        {"BadTemplate", badTemplate,
         "authoring/BadTemplate.json: /objects/0/components/0/_startPart: unresolved reference "
         "{\"asset\":\"templates/chunks/NoSuchChunk.json\"}"},
        {"BrokenChunk", brokenContents,
         "templates/chunks/Broken.json: /contents/0/template: unresolved reference "
         "{\"asset\":\"templates/props/NoSuchProp.json\"}"},
        {"EmptyRoad", emptyRoad,
         "authoring/EmptyRoad.json: LevelController on 'Level': 2 road chunks wanted but "
         "_roadParts is empty"},
        {"Loop", Level({{"output", "authoring/Loop.json"}}),
         "/assembly/output: 'authoring/Loop.json' is an "
         "authoring file"},
        {"WrongType", Level({{"seed", "ten"}}), "authoring/WrongType.json: /assembly/seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("authoring/") + c.name + ".json";
        Write(file, c.file);
        // The starting value is neither success nor the expected failure, so a code left over from
        // the case before cannot pass.
        int exitCode = -1;
        const std::string output = Bake(file, exitCode);
        EXPECT_EQ(exitCode, 1) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(assets / "scenes" / (std::string(c.name) + ".json"))) << "nothing is written";
    }
}

} // namespace
