/*
 * Gives the asset tests their components, their registration and their folders on disk. Each
 * component lists its saved members in Fields, which hands name and member to a visitor, so one
 * method can serve both reading and writing. Probe also logs its lifecycle hooks to a shared event
 * list, which lets a test compare call order across objects. Files can name a component type only
 * after RegisterTestComponents has run on the registry in use.
 */
#pragma once

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace AssetsTest {

enum class Mood { Calm, Angry, Hungry };
enum class Lane { Left = -1, Middle = 0, Right = 1 }; // no names: written as numbers

} // namespace AssetsTest

// This must come before Spawner::Fields visits a Mood: a specialisation has to be declared before
// the first use that would instantiate the general template.
template <>
struct Platform::EnumInfo<AssetsTest::Mood> {
    // The numbers repeat the enumerator values, so a change to Mood has to be made here as well.
    static constexpr std::array entries{EnumEntry{0, "Calm"}, EnumEntry{1, "Angry"}, EnumEntry{2, "Hungry"}};
};

namespace AssetsTest {

using namespace Platform;

// Every hook of every probe, as "label:Hook", in call order.
inline std::vector<std::string>& Events() {
    // The function is inline, so every source file that includes this header shares one list.
    // Entries pile up until a caller clears them through the returned reference.
    static std::vector<std::string> events;
    return events;
}

class Probe : public Behaviour {
public:
    void Fields(FieldVisitor& v) override { v("_label", _label); }
    void Awake() override { Record("Awake"); }
    void Start() override { Record("Start"); }
    void Update() override {
        ++updates;
        Record("Update");
    }
    void OnDestroy() override { Record("OnDestroy"); }

    std::string _label;
    int updates = 0;

private:
    // The label is read when the hook runs, so it must be set before then: a probe labelled "a"
    // logs "a:Awake", one with no label yet logs ":Awake".
    void Record(const char* hook) { Events().push_back(_label + ":" + hook); }
};

// Has no component base; its own Fields method lets it be visited as a nested value, alone or in a
// list.
struct Wave {
    float time = 0.0f;
    int count = 1;
    Ref<GameObject> spawn;
    void Fields(FieldVisitor& v) {
        v("time", time);
        v("count", count);
        v("spawn", spawn);
    }
};

// One field of every kind the visitor supports.
class Spawner : public Behaviour {
public:
    // The strings are the keys used in scene files, so renaming one breaks the test data that
    // holds it. validations is left out because it is only a counter for tests.
    void Fields(FieldVisitor& v) override {
        v("_delay", _delay);
        v("_count", _count);
        v("_loop", _loop);
        v("_label", _label);
        v("_offset2", _offset2);
        v("_offset", _offset);
        v("_colour", _colour);
        v("_turn", _turn);
        v("_cell", _cell);
        v("_mood", _mood);
        v("_lane", _lane);
        v("_prefab", _prefab);
        v("_crateSpawner", _crateSpawner);
        v("_probe", _probe);
        v("_anchor", _anchor);
        v("_activateGos", _activateGos);
        v("_waves", _waves);
        v("_weights", _weights);
        v("_first", _first);
    }
    // Counts each call, even when there is nothing to correct, then raises a negative count to
    // zero: -3 becomes 0, while 2 stays.
    void OnValidate() override {
        ++validations;
        if (_count < 0) {
            _count = 0;
        }
    }

    float _delay = 3.0f;
    int _count = 2;
    bool _loop = false;
    std::string _label = "spawner";
    Vector2 _offset2{0.0f};
    Vector3 _offset{0.0f};
    Vector4 _colour{1.0f};
    Quaternion _turn = Math::Identity();
    Vector2Int _cell{0};
    Mood _mood = Mood::Calm;
    Lane _lane = Lane::Middle;
    Ref<GameObject> _prefab;
    Ref<Spawner> _crateSpawner;
    Ref<Probe> _probe;
    Ref<Transform> _anchor;
    std::vector<Ref<GameObject>> _activateGos;
    std::vector<Wave> _waves;
    std::vector<float> _weights;
    Wave _first;
    int validations = 0;
};

// A plain component with no hooks: only ever found through references.
class Marker : public Component {
public:
    void Fields(FieldVisitor& v) override { v("_value", _value); }
    int _value = 0;
};

// Never registered: made in code only.
class Unregistered : public Component {
public:
    void Fields(FieldVisitor& v) override { v("_value", _value); }
    int _value = 0;
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Register<Probe>("Probe");
    registry.Register<Spawner>("Spawner");
    registry.Register<Marker>("Marker");
}

inline std::filesystem::path TestAssets() {
    return std::filesystem::path(QUORVANE_TESTDATA_DIR) / "assets";
}

// A scratch assets folder, removed with the object.
class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        // The process id keeps parallel test runs apart, and the counter separates folders within
        // one process.
        _root = std::filesystem::temp_directory_path() /
                ("quorvane-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // A folder left by an earlier process with the same id would otherwise leak its files into
        // this test.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    ~TempAssets() {
        std::error_code ignored;
        // The error_code overload is used because an exception leaving a destructor would end the
        // program.
        std::filesystem::remove_all(_root, ignored);
    }
    // A copy would name the same folder, and the first of the two to be destroyed would delete it
    // for both.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path full = _root / path;
        std::filesystem::create_directories(full.parent_path());
        // Binary mode keeps newlines as given. The temporary stream closes at the end of the
        // statement, so the file can be read straight after.
        std::ofstream(full, std::ios::binary) << text;
    }

private:
    std::filesystem::path _root;
};

} // namespace AssetsTest
