/*
 * Checks the helper that writes a component's field under the name its Fields method reports, and
 * the reason it gives when it cannot. Gauge has a field for each kind of value tested, plus a
 * record and a list whose inner names repeat. The tests write through SetField and read the public
 * members back directly, so a wrong lookup or conversion shows in the component itself. The
 * failure cases compare the whole message and then check that fields still hold their starting
 * values.
 */
#include "support/FieldSetter.h"

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::GameObject;
using Platform::Object;
using Platform::Ref;
using Testing::FieldSetter;
using Testing::SetField;

enum class Mode { Off, On };

// Shares the name _delay with Settings, so that name alone matches three places in a Gauge: the
// record and both list entries.
struct Step {
    float _delay = 0.0f;
    void Fields(Platform::FieldVisitor& v) { v("_delay", _delay); }
};

// _wait occurs once in a whole Gauge and can be found by its bare name, while _delay repeats and
// needs a path.
struct Settings {
    float _delay = 0.0f;
    float _wait = 0.0f;
    void Fields(Platform::FieldVisitor& v) {
        v("_delay", _delay);
        v("_wait", _wait);
    }
};

class Gauge : public Platform::Component {
public:
    // The strings given here are the names SetField matches. The message for the repeated _delay
    // lists its paths in this same order, _settings before _steps.
    void Fields(Platform::FieldVisitor& v) override {
        v("_visible", _visible);
        v("_count", _count);
        v("_speed", _speed);
        v("_title", _title);
        v("_offset", _offset);
        v("_position", _position);
        v("_tint", _tint);
        v("_mode", _mode);
        v("_anchor", _anchor);
        v("_root", _root);
        v("_links", _links);
        v("_samples", _samples);
        v("_settings", _settings);
        v("_steps", _steps);
    }

    bool _visible = false;
    int _count = 0;
    float _speed = 0.0f;
    std::string _title;
    Platform::Vector2 _offset{};
    Platform::Vector3 _position{};
    Platform::Vector4 _tint{};
    Mode _mode = Mode::Off;
    Ref<Platform::Transform> _anchor;
    Ref<GameObject> _root;
    std::vector<Ref<Gauge>> _links;
    // Holds plain numbers, so that giving it a list of objects is refused for its element type and
    // not for being no list.
    std::vector<float> _samples{1.0f, 2.0f};
    Settings _settings;
    // Two entries make _steps[1] the last valid index and _steps[2] the first one refused. The
    // failure test also expects this size to be unchanged.
    std::vector<Step> _steps{Step{}, Step{}};
};

class FieldSetterTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the Create
    // calls below need the world to be there.
    Testing::TestWorld world;
    GameObject& object = GameObject::Create("Gauge");
    Gauge& gauge = object.AddComponent<Gauge>();
    GameObject& other = GameObject::Create("Other");
    Gauge& otherGauge = other.AddComponent<Gauge>();
    // Has no Gauge, which makes it the object that cannot stand for one in a list of Gauge
    // references.
    GameObject& bare = GameObject::Create("Bare");
};

TEST_F(FieldSetterTest, SetsEachKindOfValueByItsFileName) {
    ASSERT_TRUE(SetField(gauge, "_visible", true));
    ASSERT_TRUE(SetField(gauge, "_count", 7));
    // The type of the literal matters: the int 3 is refused for this same field in the failure
    // cases.
    ASSERT_TRUE(SetField(gauge, "_speed", 2.5f));
    ASSERT_TRUE(SetField(gauge, "_title", "Pizza"));
    ASSERT_TRUE(SetField(gauge, "_offset", Platform::Vector2(1, 2)));
    ASSERT_TRUE(SetField(gauge, "_position", Platform::Vector3(1, 2, 3)));
    ASSERT_TRUE(SetField(gauge, "_tint", Platform::Vector4(1, 2, 3, 4)));
    EXPECT_TRUE(gauge._visible);
    EXPECT_EQ(gauge._count, 7);
    EXPECT_EQ(gauge._speed, 2.5f);
    EXPECT_EQ(gauge._title, "Pizza");
    EXPECT_EQ(gauge._offset, Platform::Vector2(1, 2));
    EXPECT_EQ(gauge._position, Platform::Vector3(1, 2, 3));
    EXPECT_EQ(gauge._tint, Platform::Vector4(1, 2, 3, 4));
}

TEST_F(FieldSetterTest, AGameObjectStandsForItsComponentOfTheWantedType) {
    // The same object gives two results: the Transform field receives the object's Transform, the
    // GameObject field the object itself.
    ASSERT_TRUE(SetField(gauge, "_anchor", &other));
    ASSERT_TRUE(SetField(gauge, "_root", &other));
    EXPECT_EQ(gauge._anchor.Get(), &other.GetTransform());
    EXPECT_EQ(gauge._root.Get(), &other);

    // Null is a valid value that clears the reference. WasAssigned turns false again, as if
    // nothing had ever been set.
    ASSERT_TRUE(SetField(gauge, "_anchor", nullptr));
    EXPECT_FALSE(gauge._anchor.WasAssigned());
}

TEST_F(FieldSetterTest, SetsAListOfReferencesWithEmptyEntries) {
    // Entry 0 is an object and resolves to its Gauge, entry 1 stays as an unassigned slot so that
    // later entries keep their index, and entry 2 already has the wanted type.
    ASSERT_TRUE(SetField(gauge, "_links", FieldSetter::Objects{&other, nullptr, &gauge}));
    ASSERT_EQ(gauge._links.size(), 3u);
    EXPECT_EQ(gauge._links[0].Get(), &otherGauge);
    EXPECT_FALSE(gauge._links[1].WasAssigned());
    EXPECT_EQ(gauge._links[2].Get(), &gauge);

    // A vector of typed pointers is accepted too. The empty one replaces the three entries instead
    // of adding to them.
    ASSERT_TRUE(SetField(gauge, "_links", std::vector<Gauge*>{}));
    EXPECT_TRUE(gauge._links.empty());
}

TEST_F(FieldSetterTest, FindsFieldsInsideRecordsAndByPathWhenTheNameRepeats) {
    ASSERT_TRUE(SetField(gauge, "_wait", 3.0f));
    EXPECT_EQ(gauge._settings._wait, 3.0f);

    ASSERT_TRUE(SetField(gauge, "_settings._delay", 1.0f));
    // Indices count from zero, so this writes the second step and the first keeps its 0.
    ASSERT_TRUE(SetField(gauge, "_steps[1]._delay", 2.0f));
    EXPECT_EQ(gauge._settings._delay, 1.0f);
    EXPECT_EQ(gauge._steps[0]._delay, 0.0f);
    EXPECT_EQ(gauge._steps[1]._delay, 2.0f);
    EXPECT_FALSE(SetField(gauge, "_steps[2]._delay", 2.0f)); // only two steps
}

// One refused call: the label becomes part of the test's name, and expected is the complete
// message.
struct FailureCase {
    const char* label;
    const char* name;
    // The C++ type of the table's literal decides what kind of value this holds, so 3 and 1.0f
    // give different messages.
    FieldSetter::Input value;
    std::string expected;
};

// GoogleTest finds this when it prints a parameter, and shows the label instead of the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.label;
}

// The first base supplies the gauge and the second GetParam. GoogleTest builds a new fixture for
// each case, so no case sees another's writes.
class FieldSetterFailureTest : public FieldSetterTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FieldSetterFailureTest, SaysWhichFieldAndWhyAndLeavesOtherFieldsAlone) {
    const ::testing::AssertionResult result = SetField(gauge, GetParam().name, GetParam().value);
    ASSERT_FALSE(result);
    EXPECT_EQ(std::string(result.message()), GetParam().expected);
    // _speed is the target of the wrong type case and close to the misspelt "_sped", so 0 shows
    // that neither was written.
    EXPECT_EQ(gauge._speed, 0.0f);
    EXPECT_FALSE(gauge._anchor.WasAssigned());
    EXPECT_TRUE(gauge._links.empty());
    EXPECT_EQ(gauge._steps.size(), 2u);
}

// The cast null is a single object pointer, which tests one object against a list;
// Objects{nullptr} is a list with one empty entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldSetterFailureTest,
    ::testing::Values(FailureCase{"misspelt", "_sped", 1.0f, "no field '_sped'"},
                      FailureCase{"wrong value type", "_speed", 3,
                                  "field '_speed' is a float, but the value given is an int"},
                      FailureCase{"value for a reference", "_anchor", 1.0f,
                                  "field '_anchor' is a reference, but the value given is a float"},
                      FailureCase{"object for a list", "_links", static_cast<Object*>(nullptr),
                                  "field '_links' is an array, but the value given is an object"},
                      FailureCase{"objects for a list of numbers", "_samples", FieldSetter::Objects{nullptr},
                                  "field '_samples' is not a list of references"},
                      FailureCase{"record itself", "_settings", 1.0f,
                                  "field '_settings' is a record; set a field inside it"},
                      FailureCase{"enumeration", "_mode", 1,
                                  "field '_mode' is an enumeration, which this helper cannot set"},
                      FailureCase{"repeated name", "_delay", 1.0f,
                                  "field '_delay' occurs more than once (_settings._delay, _steps[0]._delay, "
                                  "_steps[1]._delay); name it by its path"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) {
        // GoogleTest allows only letters, digits and underscores here, so "wrong value type"
        // becomes "wrong_value_type". Labels must also stay unique.
        std::string name = param.param.label;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST_F(FieldSetterTest, RefusesAnObjectThatIsNotAndHasNotTheWantedType) {
    // A component is not followed to its GameObject: the gauge's object has a Transform, yet
    // passing the gauge is refused.
    const ::testing::AssertionResult single = SetField(gauge, "_anchor", &gauge);
    EXPECT_FALSE(single);
    EXPECT_EQ(std::string(single.message()),
              "field '_anchor' cannot point at that object: it is no Transform "
              "and has none");
    EXPECT_FALSE(gauge._anchor.WasAssigned());

    // The first entry resolves to a Gauge and the second cannot, so the message names entry 1,
    // counted from zero.
    const ::testing::AssertionResult entry = SetField(gauge, "_links", FieldSetter::Objects{&other, &bare});
    EXPECT_FALSE(entry);
    EXPECT_EQ(std::string(entry.message()),
              "entry 1 of field '_links' cannot point at that object: it is no Gauge and has none");
}

} // namespace
