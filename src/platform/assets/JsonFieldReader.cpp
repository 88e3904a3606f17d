/*
 * Reads a JSON object into fields, driven by the visits that a Fields method makes. A stack of
 * frames mirrors the nesting: the Begin methods push a frame, the End methods pop it, and Locate
 * finds the next value in the top frame and notes its path for messages. Absent values leave the
 * field as it was, and wrong ones add an error and leave it too, so one pass can report many
 * problems. References are queued for later and rules are gathered for RunChecks. Finish must come
 * last, since unknown members can be told apart only once the fields have been visited.
 */
#include "platform/assets/JsonFieldReader.h"

#include "platform/assets/JsonPath.h"
#include "platform/assets/Spelling.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace Platform {

namespace {

// An integer, or a number with no fraction, within int range.
bool AsInt(const Json& json, long long& out) {
    if (json.is_number_integer()) {
        out = json.get<long long>();
        return true;
    }
    if (json.is_number_unsigned()) {
        const auto value = json.get<unsigned long long>();
        if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            return false;
        }
        out = static_cast<long long>(value);
        return true;
    }
    if (json.is_number_float()) {
        const double value = json.get<double>();
        // Accepts 3.0 as 3 and refuses 2.5. The bound lies below 2^53 (about 9.007e15), up to
        // which a double holds whole numbers exactly, and it keeps the cast within the range of
        // long long.
        if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > 9.0e15) {
            return false;
        }
        out = static_cast<long long>(value);
        return true;
    }
    return false;
}

std::string EntryNames(std::span<const EnumEntry> entries) {
    std::string names;
    for (const EnumEntry& entry : entries) {
        if (!names.empty()) {
            names.append(", ");
        }
        names.append(entry.name);
    }
    return names;
}

} // namespace

JsonFieldReader::JsonFieldReader(const Json& object, std::string_view file, std::string path,
                                 std::vector<std::string>& errors, std::vector<PendingReference>* references)
    : _file(file), _errors(errors), _references(references) {
    // A root that is not an object becomes a frame without a node: the fields can still be
    // visited, find nothing and keep their values, and the one error below covers the cause. The
    // path has been moved into the frame, so that error takes it from there.
    _frames.push_back(Frame{object.is_object() ? &object : nullptr, 0, std::move(path), false, false, {}});
    if (!object.is_object()) {
        Fail(_frames.back().path, "expected an object, got " + Describe(object));
    }
}

// Marks members of the root as known although no field reads them, whatever frame is on top. The
// list holds views, so the text must stay alive until Finish has run.
void JsonFieldReader::Allow(std::initializer_list<std::string_view> members) {
    std::vector<std::string_view>& read = _frames.front().read;
    read.insert(read.end(), members.begin(), members.end());
}

// Unlike Allow, this marks a member of the frame now on top, so it belongs between that record's
// begin and end.
void JsonFieldReader::ReadElsewhere(const char* name) {
    _frames.back().read.emplace_back(name);
}

void JsonFieldReader::Finish() {
    // Closes frames still open, so their unknown members are reported too. The root frame stays on
    // the stack and is checked separately.
    while (_frames.size() > 1) {
        PopFrame();
    }
    WarnUnknown(_frames.front());
}

void JsonFieldReader::WarnUnknown(const Frame& frame) const {
    // Array elements have no names, and the keys of a map are data rather than field names, so
    // neither can be unknown. A frame without a node has nothing to list.
    if (frame.node == nullptr || frame.isArray || frame.isMap || !frame.node->is_object()) {
        return;
    }
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        if (std::find(frame.read.begin(), frame.read.end(), it.key()) != frame.read.end()) {
            continue;
        }
        // The hint is picked from the names the visits asked for, which is why this runs when a
        // frame closes and not earlier.
        const std::string_view closest = Spelling::Closest(it.key(), frame.read);
        Log::Warning(JsonPath::Describe(
            _file, JsonPath::Member(frame.path, it.key()),
            closest.empty() ? std::string("unknown member, ignored (no field has this name)")
                            : fmt::format("unknown member, ignored (did you mean '{}'?)", closest)));
    }
}

// Takes its path from _valuePath, so it has to follow the Locate call for the same value with no
// other lookup in between.
void JsonFieldReader::PushFrame(const Json* node, bool isArray, bool isMap) {
    _frames.push_back(Frame{node, 0, _valuePath, isArray, isMap, {}});
}

void JsonFieldReader::PopFrame() {
    // The root is kept even if an End call comes without its Begin, because other methods rely on
    // the stack having a frame.
    if (_frames.size() > 1) {
        WarnUnknown(_frames.back());
        _frames.pop_back();
    }
}

// Attaches a rule to the field that was just visited. The rule is stored and not run here, so it
// can judge values that are filled in later, such as queued references.
void JsonFieldReader::Check(const char* name, FieldCheck check) {
    const Frame& frame = _frames.back();
    std::string path;
    bool inFile = false;
    if (frame.isArray) {
        // Locate has already stepped past the element, so the one meant is next - 1: after reading
        // element 0, next is 1. An element must therefore have been visited before its check.
        const std::size_t index = frame.next - 1;
        path = JsonPath::Element(frame.path, index);
        inFile = frame.node != nullptr && index < frame.node->size();
    } else if (name != nullptr) {
        path = JsonPath::Member(frame.path, name);
        inFile = frame.node != nullptr && frame.node->contains(name);
    } else {
        path = frame.path;
    }
    // With no list to collect them, rules are dropped.
    if (_checks != nullptr) {
        _checks->push_back(PendingCheck{std::move(path), inFile, std::move(check)});
    }
}

void JsonFieldReader::RunChecks(std::string_view file, std::span<const PendingCheck> checks,
                                std::vector<std::string>& errors) {
    // A field with an error of its own (or inside it) kept its default: the rule would only repeat it.
    auto hasError = [&](const std::string& path) {
        const std::string prefix = JsonPath::Describe(file, path, "");
        // Looks for errors at this field or below it. For "/size" it matches errors that go on
        // with ':' or '/', such as "/size: ..." and "/size/0: ...", but not "/sizeLimit: ...",
        // where the next character is 'L'.
        const std::string_view field(prefix.data(), prefix.size() - 2); // without ": "
        for (const std::string& error : errors) {
            if (error.starts_with(field) && error.size() > field.size() &&
                (error[field.size()] == ':' || error[field.size()] == '/')) {
                return true;
            }
        }
        return false;
    };
    // New errors join the list that hasError searches, so once a rule has failed, later rules for
    // the same path, or for a record around it, are skipped.
    for (const PendingCheck& pending : checks) {
        if (hasError(pending.path)) {
            continue;
        }
        if (std::optional<FieldProblem> problem = pending.check()) {
            // The default value of element stands for the field as a whole; another value picks
            // one array element, so 2 on "/points" is reported at "/points/2".
            const bool whole = problem->element == FieldProblem{}.element;
            const std::string path = whole ? pending.path : JsonPath::Element(pending.path, problem->element);
            errors.push_back(JsonPath::Describe(
                file, path, pending.inFile ? problem->text : problem->text + " (the file does not set it)"));
        }
    }
}

// Arrays are described with their length, since a wrong count is a common cause of a mismatch: a
// two-number position reads as "array of 2".
std::string JsonFieldReader::Describe(const Json& json) {
    if (json.is_array()) {
        return fmt::format("array of {}", json.size());
    }
    return std::string(JsonTypeName(json));
}

void JsonFieldReader::Fail(const std::string& path, std::string_view problem) {
    _errors.push_back(JsonPath::Describe(_file, path, problem));
}

void JsonFieldReader::Mismatch(std::string_view expected, const Json& json) {
    Fail(fmt::format("expected {}, got {}", expected, Describe(json)));
}

// Finds the next value in the top frame, or null when the file does not have it, which callers
// take as "keep the current value". It also sets _valuePath, even for an absent value, so call it
// exactly once per visited field: a second call in an array would skip an element.
const Json* JsonFieldReader::Locate(const char* name) {
    Frame& frame = _frames.back();
    if (frame.isArray) {
        // Moves on even past the end or without a node, so elements that keep their defaults still
        // get the right index in their paths.
        const std::size_t index = frame.next++;
        _valuePath = JsonPath::Element(frame.path, index);
        return frame.node != nullptr && index < frame.node->size() ? &(*frame.node)[index] : nullptr;
    }
    if (name == nullptr) {
        _valuePath = frame.path;
        return nullptr;
    }
    _valuePath = JsonPath::Member(frame.path, name);
    // Recorded even when the member is absent, so that it can serve as a "did you mean"
    // suggestion. Map keys are left out, because WarnUnknown does not look at maps.
    if (!frame.isMap) {
        frame.read.push_back(name);
    }
    if (frame.node == nullptr) {
        return nullptr;
    }
    auto it = frame.node->find(name);
    return it != frame.node->end() ? &*it : nullptr;
}

// Reads exactly count numbers, at most 4, into a buffer first, so a partly wrong array leaves the
// target untouched. It goes on after a bad element to report them all: [1, "a", null] gives errors
// at /1 and /2.
bool JsonFieldReader::ReadFloats(const Json& json, float* out, std::size_t count, std::string_view expected) {
    if (!json.is_array() || json.size() != count) {
        Mismatch(expected, json);
        return false;
    }
    float values[4] = {};
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (!json[i].is_number()) {
            Fail(JsonPath::Element(_valuePath, i), "expected a number, got " + Describe(json[i]));
            ok = false;
        } else {
            values[i] = json[i].get<float>();
        }
    }
    if (ok) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = values[i];
        }
    }
    return ok;
}

void JsonFieldReader::Value(const char* name, bool& value) {
    if (const Json* json = Locate(name)) {
        if (json->is_boolean()) {
            value = json->get<bool>();
        } else {
            Mismatch("true or false", *json);
        }
    }
}

void JsonFieldReader::Value(const char* name, int& value) {
    if (const Json* json = Locate(name)) {
        long long number = 0;
        if (!json->is_number()) {
            Mismatch("an integer", *json);
        } else if (!AsInt(*json, number)) {
            Fail(fmt::format("expected an integer, got {}", JsonDump(*json, false)));
        } else if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(fmt::format("{} is out of range for an integer", number));
        } else {
            value = static_cast<int>(number);
        }
    }
}

void JsonFieldReader::Value(const char* name, float& value) {
    if (const Json* json = Locate(name)) {
        if (json->is_number()) {
            value = json->get<float>();
        } else {
            Mismatch("a number", *json);
        }
    }
}

void JsonFieldReader::Value(const char* name, std::string& value) {
    if (const Json* json = Locate(name)) {
        if (json->is_string()) {
            value = json->get_ref<const std::string&>();
        } else {
            Mismatch("a string", *json);
        }
    }
}

void JsonFieldReader::Value(const char* name, Vector2& value) {
    if (const Json* json = Locate(name)) {
        // Passing the address of x works because the components lie next to each other in memory;
        // the same holds for the larger vectors below.
        ReadFloats(*json, &value.x, 2, "[x, y]");
    }
}

void JsonFieldReader::Value(const char* name, Vector3& value) {
    if (const Json* json = Locate(name)) {
        ReadFloats(*json, &value.x, 3, "[x, y, z]");
    }
}

void JsonFieldReader::Value(const char* name, Vector4& value) {
    if (const Json* json = Locate(name)) {
        ReadFloats(*json, &value.x, 4, "[x, y, z, w]");
    }
}

// Takes either four components or an object with Euler angles in degrees. The old rotation stays
// unless the whole value is accepted.
void JsonFieldReader::Value(const char* name, Quaternion& value) {
    const Json* json = Locate(name);
    if (json == nullptr) {
        return;
    }
    constexpr std::string_view expected = "[x, y, z, w] or {\"euler\": [x, y, z]}";
    if (json->is_object()) {
        auto euler = json->find("euler");
        if (euler == json->end() || json->size() != 1) {
            Fail("a rotation object has exactly one member, \"euler\": [x, y, z] in degrees");
            return;
        }
        const std::string outer = _valuePath;
        // ReadFloats builds element paths from _valuePath, so it is moved down first; a bad second
        // angle is then reported at ".../euler/1" and not at ".../1".
        _valuePath = JsonPath::Member(outer, "euler");
        Vector3 degrees{0.0f};
        if (ReadFloats(*euler, &degrees.x, 3, "[x, y, z] in degrees")) {
            value = Math::Euler(degrees);
        }
        return;
    }
    float xyzw[4];
    if (!ReadFloats(*json, xyzw, 4, expected)) {
        return;
    }
    // The constructor takes w first while the file has it last, so [0, 0, 0, 1] becomes (1, 0, 0,
    // 0) here, the identity.
    const Quaternion q(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    // Four zeros describe no rotation and could not be normalized; the small threshold also
    // catches values that are nearly zero.
    if (glm::length(q) < 1e-6f) {
        Fail("a rotation of zero length; the identity is [0, 0, 0, 1]");
        return;
    }
    value = q;
}

void JsonFieldReader::Value(const char* name, Vector2Int& value) {
    if (const Json* json = Locate(name)) {
        if (!json->is_array() || json->size() != 2) {
            Mismatch("[x, y] of integers", *json);
            return;
        }
        long long xy[2] = {};
        for (std::size_t i = 0; i < 2; ++i) {
            // Both numbers are checked before the assignment, so a bad second one does not leave a
            // half-changed vector. The first bad one ends the read.
            if (!AsInt((*json)[i], xy[i]) || xy[i] < std::numeric_limits<int>::min() ||
                xy[i] > std::numeric_limits<int>::max()) {
                Fail(JsonPath::Element(_valuePath, i),
                     "expected an integer, got " + JsonDump((*json)[i], false));
                return;
            }
        }
        value = Vector2Int(static_cast<int>(xy[0]), static_cast<int>(xy[1]));
    }
}

// Accepts an exact, case-sensitive member name or the number itself. An empty entries list means
// the names are unknown: then strings are refused and integers are taken without a membership
// test.
void JsonFieldReader::EnumValue(const char* name, long long& value, std::span<const EnumEntry> entries) {
    const Json* json = Locate(name);
    if (json == nullptr) {
        return;
    }
    if (json->is_string()) {
        const std::string& text = json->get_ref<const std::string&>();
        if (entries.empty()) {
            Fail(fmt::format("expected an integer, got string \"{}\" (this enumeration has no member names)",
                             text));
            return;
        }
        for (const EnumEntry& entry : entries) {
            if (entry.name == text) {
                value = entry.value;
                return;
            }
        }
        Fail(fmt::format("unknown value \"{}\" (expected one of: {})", text, EntryNames(entries)));
        return;
    }
    long long number = 0;
    if (!json->is_number()) {
        Mismatch(entries.empty() ? "an integer" : "a name or an integer", *json);
        return;
    }
    if (!AsInt(*json, number)) {
        Fail(fmt::format("expected an integer, got {}", JsonDump(*json, false)));
        return;
    }
    // A number has to equal a listed value exactly, so with entries of 1 and 2 a combined 3 is
    // refused.
    if (!entries.empty()) {
        bool known = false;
        for (const EnumEntry& entry : entries) {
            known = known || entry.value == number;
        }
        if (!known) {
            Fail(fmt::format("{} is not a value of this enumeration (expected one of: {})", number,
                             EntryNames(entries)));
            return;
        }
    }
    value = number;
}

// Checks only the shape of a reference; whether the target exists is not looked at. Null is
// handled by the caller beforehand, so here it would count as a mismatch.
bool JsonFieldReader::CheckReference(const Json& json, std::string& problem) {
    if (!json.is_object()) {
        problem = "expected a reference ({\"ref\": \"Path/To/Object\"}, {\"ref\": \"#id\"}, {\"asset\": "
                  "\"templates/Name.json\"} or null), got " +
                  Describe(json);
        return false;
    }
    const auto ref = json.find("ref");
    const auto asset = json.find("asset");
    const bool hasRef = ref != json.end();
    const bool hasAsset = asset != json.end();
    // Equal flags mean both members or neither, and the two cases get their own message.
    if (hasRef == hasAsset) {
        problem = hasRef ? "a reference has either \"ref\" or \"asset\", not both"
                         : "a reference needs \"ref\" (an object in this file) or \"asset\" (a template)";
        return false;
    }
    const auto& target = hasRef ? ref : asset;
    if (!target->is_string() || target->get_ref<const std::string&>().empty()) {
        problem = fmt::format("\"{}\" must be a non-empty string, got {}", hasRef ? "ref" : "asset",
                              target->is_string() ? "an empty string" : Describe(*target));
        return false;
    }
    // Unknown members are errors here, not warnings as in WarnUnknown. "component" is optional,
    // but must be a non-empty string when present.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "component") {
            if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
                problem = "\"component\" must be a component type name, got " + Describe(*it);
                return false;
            }
        } else if (it.key() != "ref" && it.key() != "asset") {
            problem = fmt::format("unknown member \"{}\" in a reference (allowed: ref, asset, component)",
                                  it.key());
            return false;
        }
    }
    return true;
}

// An absent member keeps the current target, null clears it at once, and anything else is queued,
// since its target may not be loaded yet.
void JsonFieldReader::Reference(const char* name, RefBase& ref, const RefType& type) {
    const Json* json = Locate(name);
    if (json == nullptr) {
        return;
    }
    if (json->is_null()) {
        ref.Reset();
        return;
    }
    std::string problem;
    if (!CheckReference(*json, problem)) {
        Fail(problem);
        return;
    }
    if (_references == nullptr) {
        Fail("references are not allowed here");
        return;
    }
    // The queue stores the addresses of the ref and its type, so both must stay in place until it
    // has been worked through; resizing a vector that holds the ref would break that.
    _references->push_back(PendingReference{&ref, &type, _valuePath, *json});
}

// On false no frame has been pushed, so EndRecord belongs only to a call that returned true; an
// extra one would close the enclosing record.
bool JsonFieldReader::BeginRecord(const char* name) {
    const Json* json = Locate(name);
    if (json != nullptr && !json->is_object()) {
        Mismatch("an object", *json);
        return false;
    }
    // A record left out of the file is still walked: its fields keep their values and their rules
    // are checked.
    PushFrame(json, false, false);
    return true;
}

void JsonFieldReader::EndRecord() {
    PopFrame();
}

// Pushes a frame in every case, so EndArray is always due. It returns the length to visit: with
// [1, 2] in the file and five elements in the field the result is 2, while an absent or mistyped
// array gives 5.
std::size_t JsonFieldReader::BeginArray(const char* name, std::size_t size) {
    const Json* json = Locate(name);
    if (json != nullptr && !json->is_array()) {
        Mismatch("an array", *json);
        json = nullptr;
    }
    // An absent or broken array keeps its elements: they are visited against an absent frame.
    PushFrame(json, true, false);
    return json != nullptr ? json->size() : size;
}

void JsonFieldReader::EndArray() {
    PopFrame();
}

// Replaces the caller's keys with those in the file; when the map is absent they stay, so its
// present entries are walked with their values kept. As with records, false means that no frame
// was pushed and EndMap must not follow.
bool JsonFieldReader::BeginMap(const char* name, std::vector<std::string>& keys) {
    const Json* json = Locate(name);
    if (json != nullptr && !json->is_object()) {
        Mismatch("an object", *json);
        return false;
    }
    if (json != nullptr) {
        keys.clear();
        for (auto it = json->begin(); it != json->end(); ++it) {
            keys.push_back(it.key());
        }
    }
    // The map flag lets Locate look entries up by key without recording them as field names.
    PushFrame(json, false, true);
    return true;
}

void JsonFieldReader::EndMap() {
    PopFrame();
}

} // namespace Platform
