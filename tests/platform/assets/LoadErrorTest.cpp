/*
 * Feeds faulty asset files to AssetDatabase and checks that a load fails with a message naming the
 * file, the place and the problem, and that the engine is left as it was. The table-driven test
 * writes a case's files into a temporary folder, installs a new database over it, runs the case's
 * action and then compares the error text, the log and the object counts. The second fixture keeps
 * one installed database and rewrites scenes/Main.json before each load, which serves for a parser
 * test collection and for very deep nesting. Install has to succeed before a scene can be loaded
 * by name, since it reads the build list that ties names to paths.
 */
#include "TestComponents.h"
#include "platform/assets/AssetDatabase.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {
using namespace Platform;
using namespace AssetsTest;

// A valid scene around one broken part, so that each case shows a single fault.
std::string SceneWith(const std::string& spawnerMembers, const std::string& extraObjects = "") {
    // `spawnerMembers` is pasted straight after "type": "Spawner" and `extraObjects` after the
    // object A, so text given for either starts with a comma. A case may also close the component
    // early: with }, {"type": "Spawnr" the brace that follows here ends the second component. The
    // spawner is found at /objects/0/children/1/components/0 and the first extra object at
    // /objects/1.
    return R"({"objects": [
  {"name": "A", "components": [{"type": "Probe"}],
   "children": [{"name": "B"}, {"name": "C", "components": [{"type": "Spawner")" +
           spawnerMembers + R"(}]}]})" + extraObjects + "\n]}";
}

// Lists Main alone, so that a scene file which exists on disk but is not listed can be shown to be
// refused.
const std::string BuildList = R"({"scenes": [{"name": "Main", "path": "scenes/Main.json"}]})";

// Selects the call that is expected to fail. Install stands for faults in build.json itself; with
// the other actions Install must succeed first.
enum class Action { LoadScene, LoadTemplate, LoadRecord, Install };

struct Case {
    // Ends up in the gtest name, so it has to be unique and made of letters, digits or
    // underscores, with no spaces.
    const char* name;
    std::map<std::string, std::string> files; // build.json is added unless given
    Action action;
    const char* what; // scene name, template or record path
    // Each piece must occur somewhere in the error. A case gives several pieces where the text
    // between them is left open.
    std::vector<std::string> fragments;
};

// A plain struct and not a component: LoadRecord works through its Fields method. The reference is
// there so that a case can ask for an object in a file that holds none.
struct Record {
    float _speed = 1.0f;
    Ref<GameObject> _crate;
    void Fields(FieldVisitor& v) {
        v("_speed", _speed);
        v("_crate", _crate);
    }
};

class LoadErrorTest : public ::testing::TestWithParam<Case> {};

TEST_P(LoadErrorTest, NamesTheFileThePathAndTheProblemAndLeavesNothingBehind) {
    const Case& c = GetParam();
    // Folder, world, registry and database are new for each case, so nothing loaded by one can
    // hide a fault in another.
    TempAssets folder;
    // The cases about the build list bring their own faulty build.json, which must not be
    // overwritten.
    if (!c.files.contains("build.json")) {
        folder.Write("build.json", BuildList);
    }
    for (const auto& [path, text] : c.files) {
        folder.Write(path, text);
    }
    Testing::TestWorld world;
    ComponentRegistry registry;
    RegisterTestComponents(registry);
    AssetDatabase assets(folder.Root(), &registry);
    SceneManager& scenes = world.GetEngine().Scenes();
    Testing::LogCapture log;
    std::string error;
    // Counted before Install, so that anything Install itself left behind would be noticed as
    // well.
    const std::size_t objectsBefore = world.GetEngine().ObjectCount();
    const std::size_t scenesBefore = scenes.SceneCount();

    // For the Install cases this result goes unchanged to the EXPECT_FALSE below; for the others
    // it is replaced by the result of their own action.
    bool ok = assets.Install(scenes, error);
    if (c.action != Action::Install) {
        // Stops here if the build list is refused, as the load would then fail for a reason the
        // case is not about.
        ASSERT_TRUE(ok) << error;
    }
    switch (c.action) {
    case Action::LoadScene:
        ok = scenes.LoadScene(c.what, LoadSceneMode::Single, error) != nullptr;
        break;
    case Action::LoadTemplate:
        ok = assets.LoadTemplate(c.what, error) != nullptr;
        break;
    // The braces are needed: without them the jump to the next case label would pass over the
    // initialisation of `record`, which C++ does not allow.
    case Action::LoadRecord: {
        Record record;
        ok = assets.LoadRecord(c.what, record, error);
        break;
    }
    case Action::Install:
        break;
    }
    EXPECT_FALSE(ok);
    for (const std::string& fragment : c.fragments) {
        EXPECT_NE(error.find(fragment), std::string::npos) << "missing \"" << fragment << "\" in:\n" << error;
    }
    // Takes the first line of the error. With no line break, find returns npos and substr yields
    // the whole text.
    EXPECT_FALSE(log.Contains(error.substr(0, error.find('\n'))))
        << "returned to the caller, not also logged";
    EXPECT_EQ(world.GetEngine().ObjectCount(), objectsBefore) << "a failed load leaves no objects";
    EXPECT_EQ(scenes.SceneCount(), scenesBefore) << "a failed single-mode load unloads nothing";
    // Also covers templates that were loaded on behalf of the failing one. When T refers to U and
    // then fails on its own `_probe`, U has to go too.
    EXPECT_EQ(assets.TemplateCount(), 0u);
}

// Paths count from zero, line and column from one. In InvalidJson the third line is four spaces
// and {"name": "A",, }: the brace is column 5, the first comma column 17 and the second, where
// parsing fails, column 18. TemplateFailingAfterAnotherLoadedForIt has two templates that refer to
// each other; U is valid, and the fault is that T, whose one component is a Spawner, is named as
// the target of a Probe field.
const Case Cases[] = {
    {"InvalidJson",
     {{"scenes/Main.json", "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}"}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: parse error at line 3, column 18"}},
    {"UnknownComponentType",
     {{"scenes/Main.json", SceneWith(R"(}, {"type": "Spawnr")")}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/0/children/1/components/1/type: unknown component type 'Spawnr' (did you "
      "mean "
      "'Spawner'?)"}},
    {"WrongFieldType",
     {{"scenes/Main.json", SceneWith(R"(, "_delay": "soon")")}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/0/children/1/components/0/_delay: expected a number, got string"}},
    {"WrongObjectMemberType",
     {{"scenes/Main.json", SceneWith("", R"(, {"name": "D", "transform": {"position": [0, "up", 0]}})")}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/1/transform/position/1: expected a number, got string"}},
    {"LayerOutOfRange",
     {{"scenes/Main.json", SceneWith("", R"(, {"name": "D", "layer": 32})")}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/1/layer: layer 32 is outside 0..31"}},
    {"UnresolvedPath",
     {{"scenes/Main.json", SceneWith(R"(, "_probe": {"ref": "A/Missing"})")}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/0/children/1/components/0/_probe: unresolved reference "
      "{\"ref\":\"A/Missing\"}: "
      "no object at that path"}},
    {"UnresolvedId",
     {{"scenes/Main.json", SceneWith(R"(, "_activateGos": [null, {"ref": "#nobody"}])")}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/0/children/1/components/0/_activateGos/1: unresolved reference "
      "{\"ref\":\"#nobody\"}: no object in this file has the id 'nobody'"}},
    {"TargetWithoutTheComponentType",
     {{"scenes/Main.json", SceneWith(R"(, "_probe": {"ref": "A/B"})")}},
     Action::LoadScene,
     "Main",
     {"/objects/0/children/1/components/0/_probe: unresolved reference {\"ref\":\"A/B\"}: 'B' has no "
      "component of "
      "type Probe"}},
    {"NamedComponentOfTheWrongType",
     {{"scenes/Main.json", SceneWith(R"(, "_probe": {"ref": "A/C", "component": "Spawner"})")}},
     Action::LoadScene,
     "Main",
     {"/_probe: unresolved reference", "the 'Spawner' of 'C' is not a Probe"}},
    {"DuplicateId",
     {{"scenes/Main.json", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})"}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/1/id: duplicate id 'x' (also at /objects/0/id)"}},
    {"SceneNotInTheBuildList",
     {{"scenes/Main.json", SceneWith("")}, {"scenes/Secret.json", SceneWith("")}},
     Action::LoadScene,
     "scenes/Secret.json",
     {"Scene 'scenes/Secret.json' is not in the build list (assets/build.json)"}},
    {"MissingSceneFile",
     {},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: no such file in the assets folder"}},
    {"TemplateEscapingTheAssetsFolder",
     {{"scenes/Main.json", SceneWith(R"(, "_prefab": {"asset": "../outside.json"})")}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/0/children/1/components/0/_prefab: unresolved reference "
      "{\"asset\":\"../outside.json\"}: asset path '../outside.json' leaves the assets folder: '..' is not "
      "allowed"}},
    {"AbsoluteTemplatePath",
     {},
     Action::LoadTemplate,
     "/etc/hostname",
     {"asset path '/etc/hostname' is absolute"}},
    {"BuildListEscapingTheAssetsFolder",
     {{"build.json", R"({"scenes": [{"name": "Main", "path": "scenes/../../x.json"}]})"}},
     Action::Install,
     "",
     {"build.json: /scenes/0/path: asset path 'scenes/../../x.json' leaves the assets folder"}},
    {"BuildListWithoutScenes",
     {{"build.json", R"({"scenes": []})"}},
     Action::Install,
     "",
     {"build.json: /scenes: expected a non-empty list of scenes"}},
    {"BrokenTemplateBehindAReference",
     {{"scenes/Main.json", SceneWith(R"(, "_prefab": {"asset": "templates/T.json"})")},
      {"templates/T.json", R"({"objects": [{"name": "T", "components": [{"type": "Nope"}]}]})"}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects/0/children/1/components/0/_prefab: unresolved reference "
      "{\"asset\":\"templates/T.json\"}: ",
      "templates/T.json: /objects/0/components/0/type: unknown component type 'Nope'"}},
    {"TemplateWithTwoRoots",
     {{"templates/T.json", R"({"objects": [{"name": "T"}, {"name": "U"}]})"}},
     Action::LoadTemplate,
     "templates/T.json",
     {"templates/T.json: /objects: a template has exactly one root object, this file has 2"}},
    {"TemplateFailingAfterAnotherLoadedForIt",
     {{"templates/T.json", R"({"objects": [{"name": "T", "components": [{"type": "Spawner",
         "_prefab": {"asset": "templates/U.json"}, "_probe": {"ref": "T"}}]}]})"},
      {"templates/U.json", R"({"objects": [{"name": "U", "components": [{"type": "Spawner",
         "_prefab": {"asset": "templates/T.json"}}]}]})"}},
     Action::LoadTemplate,
     "templates/T.json",
     {"templates/T.json: /objects/0/components/0/_probe: unresolved reference {\"ref\":\"T\"}: 'T' has no "
      "component of type Probe"}},
    {"NotASceneFile",
     {{"scenes/Main.json", R"({"object": []})"}},
     Action::LoadScene,
     "Main",
     {"scenes/Main.json: /objects: missing"}},
    {"RecordMemberOfTheWrongType",
     {{"settings.json", R"({"_speed": [1]})"}},
     Action::LoadRecord,
     "settings.json",
     {"settings.json: /_speed: expected a number, got array of 1"}},
    {"RecordWithAnObjectReference",
     {{"settings.json", R"({"_speed": 1, "_crate": {"ref": "Crate"}})"}},
     Action::LoadRecord,
     "settings.json",
     {"settings.json: /_crate: unresolved reference {\"ref\":\"Crate\"}: this file has no objects to refer "
      "to"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoadErrorTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // Gives names such as Cases/LoadErrorTest.<test>/InvalidJson, so a
                             // single case can be picked with a filter.
                             return std::string(param.param.name);
                         });

} // namespace

namespace {

// Keeps one database for several loads in a row, so a failed load must also leave it fit for the
// next one.
class HostileFileTest : public ::testing::Test {
protected:
    // The event list is shared between tests and has to be emptied first. The registry is filled
    // and build.json written before Install, which reads that file.
    HostileFileTest() {
        Events().clear();
        RegisterTestComponents(registry);
        folder.Write("build.json", BuildList);
        std::string error;
        EXPECT_TRUE(assets.Install(world.GetEngine().Scenes(), error)) << error;
    }
    // For texts that must not load: a load that succeeds fails the test. Returns the error of this
    // one load, and relies on the file being read from disk again on each call.
    std::string LoadMain(const std::string& text) {
        folder.Write("scenes/Main.json", text);
        std::string error;
        EXPECT_EQ(world.GetEngine().Scenes().LoadScene("Main", LoadSceneMode::Single, error), nullptr);
        return error;
    }

    TempAssets folder;
    Testing::TestWorld world;
    ComponentRegistry registry;
    // Built from `folder` and `registry`, so it must be declared after them. Being destroyed in
    // reverse order, it also goes before them and before the world.
    AssetDatabase assets{folder.Root(), &registry};
    Testing::LogCapture log;
};

// No parser test file is a scene; each must fail cleanly with the file's name, whatever it holds.
TEST_F(HostileFileTest, EveryParserTestFileFailsWithAMessage) {
    const std::filesystem::path suite =
        std::filesystem::path(QUORVANE_SHARED_TESTDATA_DIR) / "JSONTestSuite/test_parsing";
    // The collection is optional; without it the test is skipped and not failed.
    if (!std::filesystem::exists(suite)) {
        GTEST_SKIP() << "no JSONTestSuite at " << suite;
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        // Binary mode hands the bytes over as they are, without translating line ends on platforms
        // that do so.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep the line from being read as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string error = LoadMain(text);
        // The error names Main.json because that is where the text was written; the name of the
        // file it came from goes into the failure message. Well-formed files must fail as well,
        // since none of them describes a scene.
        EXPECT_TRUE(error.starts_with("scenes/Main.json: ")) << entry.path().filename() << ": " << error;
        ++files;
    }
    // Guards against an empty or partial folder, for which the loop would pass with little or
    // nothing checked.
    EXPECT_GT(files, 300u);
    EXPECT_EQ(world.GetEngine().ObjectCount(), 0u);
}

TEST_F(HostileFileTest, DeepNestingIsRefusedNotRecursedInto) {
    // 250 objects deep is still a JSON document the parser takes; 5000 deep is not one.
    const struct {
        int depth;
        const char* message;
    } cases[] = {{250, "objects are nested more than 200 deep"}, {5000, "nest deeper than 512 levels"}};
    // Each object adds two JSON levels, its own braces and its children array, and the document
    // around them adds two more. Depth 250 gives 502 levels, which stays under the parser's 512
    // and so reaches the limit of 200 nested objects; depth 5000 gives 10002 and is stopped by the
    // parser.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string text = R"({"objects": [)";
        for (int i = 0; i < c.depth; ++i) {
            text += R"({"name": "n", "children": [)";
        }
        for (int i = 0; i < c.depth; ++i) {
            text += "]}";
        }
        text += "]}";
        EXPECT_NE(LoadMain(text).find(c.message), std::string::npos);
        EXPECT_EQ(world.GetEngine().ObjectCount(), 0u);
    }
}

TEST_F(HostileFileTest, ValidateFileBuildsChecksAndThrowsAway) {
    // A carries a Probe, so this reference resolves; B in the next file has no components, so that
    // one does not.
    folder.Write("scenes/Good.json", SceneWith(R"(, "_count": -3, "_probe": {"ref": "A"})"));
    folder.Write("scenes/Bad.json", SceneWith(R"(, "_probe": {"ref": "A/B"})"));
    std::string error;
    // Takes a file path and not a scene name; neither file is in the build list.
    EXPECT_TRUE(assets.ValidateFile("scenes/Good.json", error)) << error;
    EXPECT_FALSE(assets.ValidateFile("scenes/Bad.json", error));
    EXPECT_NE(error.find("scenes/Bad.json: /objects/0/children/1/components/0/_probe: unresolved"),
              std::string::npos)
        << error;
    // Holds after a success as much as after a failure: what was built for the check is gone
    // again.
    EXPECT_EQ(world.GetEngine().ObjectCount(), 0u);
    EXPECT_TRUE(Events().empty()) << "nothing wakes";
}

} // namespace
