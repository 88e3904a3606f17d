#include "platform/assets/JsonFieldReader.h"

#include "platform/assets/JsonPath.h"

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
    _frames.push_back(Frame{object.is_object() ? &object : nullptr, 0, std::move(path)});
    if (!object.is_object()) {
        Fail(_frames.back().path, "expected an object, got " + Describe(object));
    }
}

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

const Json* JsonFieldReader::Locate(const char* name) {
    Frame& frame = _frames.back();
    if (frame.node == nullptr) {
        return nullptr;
    }
    if (frame.node->is_array()) {
        const std::size_t index = frame.next++;
        if (index >= frame.node->size()) {
            return nullptr;
        }
        _valuePath = JsonPath::Element(frame.path, index);
        return &(*frame.node)[index];
    }
    if (name == nullptr) {
        return nullptr;
    }
    auto it = frame.node->find(name);
    if (it == frame.node->end()) {
        return nullptr;
    }
    _valuePath = JsonPath::Member(frame.path, name);
    return &*it;
}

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
    const Quaternion q(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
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
    _references->push_back(PendingReference{&ref, &type, _valuePath, *json});
}

bool JsonFieldReader::BeginRecord(const char* name) {
    const Json* json = Locate(name);
    if (json == nullptr) {
        return false;
    }
    if (!json->is_object()) {
        Mismatch("an object", *json);
        return false;
    }
    _frames.push_back(Frame{json, 0, _valuePath});
    return true;
}

void JsonFieldReader::EndRecord() {
    if (_frames.size() > 1) {
        _frames.pop_back();
    }
}

std::size_t JsonFieldReader::BeginArray(const char* name, std::size_t size) {
    const Json* json = Locate(name);
    if (json != nullptr && !json->is_array()) {
        Mismatch("an array", *json);
        json = nullptr;
    }
    // An absent or broken array keeps its elements: they are visited against an absent frame.
    _frames.push_back(Frame{json, 0, json != nullptr ? _valuePath : std::string{}});
    return json != nullptr ? json->size() : size;
}

void JsonFieldReader::EndArray() {
    if (_frames.size() > 1) {
        _frames.pop_back();
    }
}

} // namespace Platform
