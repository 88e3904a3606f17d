/*
 * Runs a component's Fields method with a JSON reader and a JSON writer and checks both
 * directions. The fixture parses a text, puts a JsonFieldReader over it, passes that to
 * Spawner::Fields and hands back the errors, while object references met on the way are queued in
 * a shared list instead of being resolved. The tests compare the spawner's members with good
 * texts, then go through wrong ones, one fault per text. The last test writes a spawner, reads the
 * text into a second one and writes that again, so that the two texts can be compared.
 */
#include "TestComponents.h"
#include "platform/assets/JsonFieldReader.h"
#include "platform/assets/JsonFieldWriter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {
using namespace Platform;
using namespace AssetsTest;

// A parse error marks the test as failed but does not stop it; the caller then goes on with a
// default-constructed Json.
Json Parse(std::string_view text) {
    std::string error;
    std::optional<Json> json = JsonParse(text, error);
    EXPECT_TRUE(json.has_value()) << error;
    return json.value_or(Json());
}

class FieldVisitorTest : public ::testing::Test {
protected:
    // Reads `text` into the spawner; returns the errors.
    std::vector<std::string> Read(std::string_view text) { return Read(text, spawner); }
    // Replaces the document of the previous call but does not empty `references`, so a test that
    // reads more than once and checks the queue has to clear it in between.
    std::vector<std::string> Read(std::string_view text, Spawner& target) {
        json = Parse(text);
        std::vector<std::string> errors;
        JsonFieldReader reader(json, "test.json", "/c", errors, &references);
        target.Fields(reader);
        return errors;
    }

    // Has to stay above `spawner`: members are initialised in declaration order, and
    // GameObject::Create is given no world, so one must exist by then.
    Testing::TestWorld world;
    Spawner& spawner = GameObject::Create("S").AddComponent<Spawner>();
    Json json;
    // Entries hold the addresses of fields, for example &_activateGos[1], so they are good only
    // while that vector keeps its storage.
    std::vector<PendingReference> references;
};

TEST_F(FieldVisitorTest, ReadsEveryKindAndKeepsDefaultsOfMissingMembers) {
    const auto errors = Read(R"({
        "_delay": 1.5, "_count": 7, "_loop": true, "_label": "waves",
        "_offset2": [1, 2], "_offset": [1, 2.5, -3], "_colour": [0.5, 0.25, 1, 0.75],
        "_turn": {"euler": [0, 90, 0]}, "_cell": [4, -2], "_mood": "Angry", "_lane": -1,
        "_weights": [0.5, 2], "_first": {"time": 4, "count": 9},
        "_waves": [{"time": 1}, {"count": 3}],
        "_somethingRenamed": "ignored", "type": "Spawner"
    })");
    // The text also holds `_somethingRenamed` and `type`, so an empty list shows that such extra
    // members raise no error. The streamed errors.front() is evaluated only when the check fails,
    // which is when a first error exists.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FLOAT_EQ(spawner._delay, 1.5f);
    EXPECT_EQ(spawner._count, 7);
    EXPECT_TRUE(spawner._loop);
    EXPECT_EQ(spawner._label, "waves");
    EXPECT_EQ(spawner._offset2, Vector2(1, 2));
    EXPECT_EQ(spawner._offset, Vector3(1, 2.5f, -3));
    EXPECT_EQ(spawner._colour, Vector4(0.5f, 0.25f, 1, 0.75f));
    // The angle between the two rotations is compared, as the way through degrees and trigonometry
    // may round differently in the last bits.
    EXPECT_LT(Math::Angle(spawner._turn, Math::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(spawner._cell, Vector2Int(4, -2));
    EXPECT_EQ(spawner._mood, Mood::Angry);
    EXPECT_EQ(spawner._lane, Lane::Left);
    EXPECT_EQ(spawner._weights, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_FLOAT_EQ(spawner._first.time, 4.0f);
    EXPECT_EQ(spawner._first.count, 9);
    ASSERT_EQ(spawner._waves.size(), 2u);
    EXPECT_FLOAT_EQ(spawner._waves[0].time, 1.0f);
    EXPECT_EQ(spawner._waves[0].count, 1) << "a missing member of an element keeps the element's default";
    EXPECT_EQ(spawner._waves[1].count, 3);
    EXPECT_TRUE(references.empty());
}

TEST_F(FieldVisitorTest, EnumsReadByNameOrValueAndQuaternionsAsXyzw) {
    // 0.70710677 squared is about 0.5, so the four numbers already have length one and scaling
    // them to unit length would not move them beyond the 1e-6 tolerance below.
    EXPECT_TRUE(Read(R"({"_mood": 2, "_turn": [0, 0, 0.70710677, 0.70710677], "_count": 3.0})").empty());
    EXPECT_EQ(spawner._mood, Mood::Hungry);
    EXPECT_NEAR(spawner._turn.z, 0.70710677f, 1e-6f);
    EXPECT_NEAR(spawner._turn.w, 0.70710677f, 1e-6f);
    EXPECT_EQ(spawner._count, 3) << "a whole number written with a fraction is still an integer";
}

TEST_F(FieldVisitorTest, ReferencesAreQueuedWithTheirPathAndNullClears) {
    // Set beforehand so that the null in the text has something to clear; with an empty field the
    // check below would pass even if null were skipped.
    spawner._probe = GameObject::Create("P").AddComponent<Probe>();
    const auto errors = Read(R"({"_probe": null, "_prefab": {"asset": "templates/Crate.json"},
                                 "_activateGos": [{"ref": "A/B"}, {"ref": "#x", "component": "Marker"}]})");
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(spawner._probe);
    // One entry comes from `_prefab` and two from the `_activateGos` elements; the null adds none.
    ASSERT_EQ(references.size(), 3u);
    EXPECT_EQ(references[0].path, "/c/_prefab");
    EXPECT_EQ(references[0].slot, &spawner._prefab);
    EXPECT_EQ(references[2].path, "/c/_activateGos/1");
    // The slot must be the element's final address, so the vector needs its full size before
    // addresses are taken: growing it later could move the elements and leave earlier slots
    // dangling.
    EXPECT_EQ(references[2].slot, &spawner._activateGos[1]);
    // The type is that of the field, a GameObject, although the text names the component "Marker".
    EXPECT_EQ(references[2].type->Name(), "GameObject");
}

// A wrong member keeps the field's value and names the path; the rest of the object still loads.
TEST_F(FieldVisitorTest, WrongTypesNameThePathAndKeepDefaults) {
    struct Case {
        const char* member;
        const char* message;
    };
    // Each member is object text without its braces. 3000000000 is above 2147483647, the largest
    // 32-bit int. An array of the wrong length is reported at the field itself, while a wrong
    // element adds its index: [1, "2", 3] fails at /_offset/1.
    const Case cases[] = {
        {R"("_delay": "fast")", "test.json: /c/_delay: expected a number, got string"},
        {R"("_count": 1.5)", "test.json: /c/_count: expected an integer, got 1.5"},
        {R"("_count": 3000000000)", "test.json: /c/_count: 3000000000 is out of range for an integer"},
        {R"("_loop": 1)", "test.json: /c/_loop: expected true or false, got integer"},
        {R"("_label": 5)", "test.json: /c/_label: expected a string, got integer"},
        {R"("_offset": [1, 2])", "test.json: /c/_offset: expected [x, y, z], got array of 2"},
        {R"("_offset": [1, "2", 3])", "test.json: /c/_offset/1: expected a number, got string"},
        {R"("_turn": [0, 0, 0, 0])", "test.json: /c/_turn: a rotation of zero length"},
        {R"("_turn": {"euler": [0, 90]})",
         "test.json: /c/_turn/euler: expected [x, y, z] in degrees, got array of 2"},
        {R"("_turn": "north")",
         "test.json: /c/_turn: expected [x, y, z, w] or {\"euler\": [x, y, z]}, got string"},
        {R"("_cell": [1, 2.5])", "test.json: /c/_cell/1: expected an integer, got 2.5"},
        {R"("_mood": "Furious")",
         "test.json: /c/_mood: unknown value \"Furious\" (expected one of: Calm, Angry, Hungry)"},
        {R"("_mood": 7)", "test.json: /c/_mood: 7 is not a value of this enumeration"},
        {R"("_lane": "Left")", "test.json: /c/_lane: expected an integer, got string \"Left\""},
        {R"("_prefab": "templates/Crate.json")", "test.json: /c/_prefab: expected a reference"},
        {R"("_prefab": {"ref": "A", "asset": "b.json"})", "either \"ref\" or \"asset\", not both"},
        {R"("_prefab": {"ref": "A", "componnet": "B"})", "unknown member \"componnet\" in a reference"},
        {R"("_waves": {"time": 1})", "test.json: /c/_waves: expected an array, got object"},
        {R"("_waves": [{"time": 1}, 3])", "test.json: /c/_waves/1: expected an object, got integer"},
        {R"("_first": [1])", "test.json: /c/_first: expected an object, got array of 1"},
        {R"("_weights": [1, null])", "test.json: /c/_weights/1: expected a number, got null"},
    };
    // Belongs to no GameObject; it just supplies the initial member values to compare with.
    const Spawner defaults;
    for (const Case& c : cases) {
        // A new target for each case, so that a value stored by mistake in one case cannot upset
        // the next.
        Spawner& target = GameObject::Create("Target").AddComponent<Spawner>();
        references.clear();
        // The case about `_loop` becomes {"_loop": 1, "_offset2": [7, 8]}: one wrong member and
        // one good one.
        const auto errors = Read(std::string("{") + c.member + R"(, "_offset2": [7, 8]})", target);
        // Exactly one error, so a fault inside an array or record must not be reported a second
        // time by the value around it.
        ASSERT_EQ(errors.size(), 1u) << c.member;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(target._offset2, Vector2(7, 8)) << "reading goes on after an error: " << c.member;
        EXPECT_FLOAT_EQ(target._delay, defaults._delay) << c.member;
        EXPECT_EQ(target._count, defaults._count) << c.member;
        // Arrays are taken whole or not at all: in [1, "2", 3] the first number is fine, yet x
        // must keep its default too.
        EXPECT_EQ(target._offset, defaults._offset) << c.member;
        EXPECT_EQ(target._turn, defaults._turn) << c.member;
        EXPECT_EQ(target._cell, defaults._cell) << c.member;
        EXPECT_EQ(target._mood, defaults._mood) << c.member;
        EXPECT_EQ(target._lane, defaults._lane) << c.member;
        EXPECT_TRUE(references.empty()) << c.member;
    }
}

TEST_F(FieldVisitorTest, WriterOutputReadsBackToTheSameFields) {
    // 0.1 here and 1/3 below have no exact binary form, so they come back unchanged only if the
    // text carries enough digits.
    spawner._delay = 0.1f;
    spawner._count = -4;
    spawner._loop = true;
    spawner._label = "ünïcode \"quoted\"";
    spawner._offset = {1, 2, 3};
    spawner._colour = {0.2f, 0.4f, 0.6f, 1.0f};
    spawner._turn = Math::Euler(10, 20, 30);
    spawner._cell = {3, -7};
    spawner._mood = Mood::Hungry;
    spawner._lane = Lane::Right;
    spawner._weights = {1.0f / 3.0f, 2.0f};
    spawner._waves = {Wave{1.0f, 2, {}}, Wave{3.0f, 4, {}}};
    spawner._first.count = 11;

    Json written;
    JsonFieldWriter writer(written);
    spawner.Fields(writer);
    // Whole floats keep a fraction in the text, 1.0 and not 1.
    EXPECT_EQ(JsonDump(written["_offset"], false), "[1.0,2.0,3.0]");
    EXPECT_EQ(written["_mood"], "Hungry");
    EXPECT_EQ(written["_lane"], 1) << "an enumeration without names is written as its number";
    // The empty reference in the record is written as null, which the reader accepts as a cleared
    // reference.
    EXPECT_EQ(JsonDump(written["_first"], false), R"({"time":0.0,"count":11,"spawn":null})");
    EXPECT_EQ(written.begin().key(), "_delay") << "members keep the declaration order";

    Spawner& copy = GameObject::Create("Copy").AddComponent<Spawner>();
    std::vector<std::string> errors;
    // The copy is read from the text and not from `written`, since handing over the tree would
    // leave out the formatting and parsing of numbers.
    const std::string text = JsonDump(written, true);
    const Json reread = Parse(text);
    JsonFieldReader reader(reread, "written.json", "", errors, &references);
    copy.Fields(reader);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Json rewritten;
    JsonFieldWriter again(rewritten);
    copy.Fields(again);
    // Comparing the two texts covers each field that Spawner::Fields visits, including those
    // without a check of their own here.
    EXPECT_EQ(JsonDump(rewritten, true), text);
    EXPECT_EQ(copy._turn, spawner._turn) << "floats survive the text bit for bit";
}

} // namespace
