#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/json/Json.h"
#include "platform/json/JsonObjectWriter.h"

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class JsonObjectReader;

template <class T>
concept JsonReadableRecord = std::is_class_v<T> && requires(T& record, JsonObjectReader& reader) {
    record.Fields(reader);
};

// Reads the members of one JSON object into fields. A missing member leaves its field unchanged, an
// unknown member is ignored, and a member of the wrong type leaves its field unchanged and adds an
// error naming it ("CurrentLevel: expected integer, got string"). Nothing here throws; reading goes
// on after an error so that one pass reports every problem.
//
// Integers accept whole numbers written as 3.0 but not 3.5, and must fit the field. Enums accept a
// member name or a member's integer value. Floats accept any number; null (how a NaN is written) is
// an error. A vector is replaced only when every element reads.
class JsonObjectReader {
public:
    // `path` prefixes every message, for a reader of a nested object ("Levels[2].Name: ...").
    // The reader keeps a reference to `object`, so a temporary is refused.
    explicit JsonObjectReader(const Json& object, std::string path = {});
    JsonObjectReader(Json&&, std::string = {}) = delete;

    // True when the member was present and assigned to `field`.
    template <class T>
    bool Get(std::string_view name, T& field) {
        const Json* member = Find(name);
        return member != nullptr && Read(*member, field, MemberPath(name));
    }

    // The visitor form used by a record's Fields; trailing tool markers are ignored.
    template <class T, class... Markers>
    void operator()(std::string_view name, T& field, const Markers&...) {
        Get(name, field);
    }

    // Reads every field of the record; false with every problem found in `error`, separated by "; ".
    template <JsonReadableRecord Record>
    bool ReadFields(Record& record, std::string& error) {
        if (_object.is_object()) {
            record.Fields(*this);
        }
        return Finish(error);
    }
    // After reading with Get: false with every problem found so far in `error`.
    bool Finish(std::string& error) const {
        if (_error.empty()) {
            return true;
        }
        error = _error;
        return false;
    }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }

private:
    const Json* Find(std::string_view name) const;
    std::string MemberPath(std::string_view name) const;
    void AddError(std::string_view message);
    bool Fail(const std::string& path, std::string_view problem);
    bool Mismatch(const std::string& path, std::string_view expected, const Json& json);
    // An integer, or a float with no fraction; anything else is reported.
    bool CheckWholeNumber(const Json& json, const std::string& path);

    template <class T>
    bool Read(const Json& json, T& field, const std::string& path);
    template <class T>
    bool ReadInteger(const Json& json, T& field, const std::string& path);
    template <ReflectedEnum E>
    bool ReadEnum(const Json& json, E& field, const std::string& path);

    const Json& _object;
    std::string _path;
    std::string _error;
};

template <class T>
bool JsonObjectReader::Read(const Json& json, T& field, const std::string& path) {
    if constexpr (std::is_same_v<T, Json>) {
        field = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return Mismatch(path, "boolean", json);
        }
        field = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, field, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            return Mismatch(path, "number", json);
        }
        field = json.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return Mismatch(path, "string", json);
        }
        field = json.get_ref<const std::string&>();
    } else if constexpr (ReflectedEnum<T>) {
        return ReadEnum(json, field, path);
    } else if constexpr (JsonArrayType<T>) {
        if (!json.is_array()) {
            return Mismatch(path, "array", json);
        }
        T items;
        items.reserve(json.size());
        bool ok = true;
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            ok = Read(json[i], item, path + "[" + std::to_string(i) + "]") && ok;
            items.push_back(std::move(item));
        }
        if (ok) {
            field = std::move(items);
        }
        return ok;
    } else if constexpr (JsonReadableRecord<T>) {
        if (!json.is_object()) {
            return Mismatch(path, "object", json);
        }
        JsonObjectReader nested(json, path);
        if (std::string problems; !nested.ReadFields(field, problems)) {
            AddError(problems);
            return false;
        }
    } else {
        static_assert(sizeof(T) == 0,
                      "not readable from JSON: give the record a Fields visitor or the enum an EnumInfo");
    }
    return true;
}

template <class T>
bool JsonObjectReader::ReadInteger(const Json& json, T& field, const std::string& path) {
    if (!CheckWholeNumber(json, path)) {
        return false;
    }
    using Limits = std::numeric_limits<T>;
    bool fits = false;
    if (json.is_number_unsigned()) {
        fits = std::in_range<T>(json.get<std::uint64_t>());
    } else if (json.is_number_integer()) {
        fits = std::in_range<T>(json.get<std::int64_t>());
    } else {
        // Both bounds are exact in double: min is 0 or -2^digits, max is 2^digits - 1.
        const double number = json.get<float>();
        fits = number >= static_cast<double>(Limits::min()) && number < std::ldexp(1.0, Limits::digits);
    }
    if (!fits) {
        return Fail(path, JsonDump(json, false) + " is out of range (" + std::to_string(Limits::min()) +
                              " to " + std::to_string(Limits::max()) + ")");
    }
    if (json.is_number_unsigned()) {
        field = static_cast<T>(json.get<std::uint64_t>());
    } else if (json.is_number_integer()) {
        field = static_cast<T>(json.get<std::int64_t>());
    } else {
        field = static_cast<T>(json.get<float>());
    }
    return true;
}

template <ReflectedEnum E>
bool JsonObjectReader::ReadEnum(const Json& json, E& field, const std::string& path) {
    if (json.is_string()) {
        if (const auto value = EnumParse<E>(json.get_ref<const std::string&>())) {
            field = *value;
            return true;
        }
        std::string names;
        for (const EnumEntry& entry : EnumInfo<E>::entries) {
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
        }
        return Fail(path, "unknown name " + JsonDump(json, false) + " (expected one of: " + names + ")");
    }
    if (!json.is_number()) {
        return Mismatch(path, "name or integer", json);
    }
    long long number = 0;
    if (!ReadInteger(json, number, path)) {
        return false;
    }
    for (const EnumEntry& entry : EnumInfo<E>::entries) {
        if (entry.value == number) {
            field = static_cast<E>(entry.value);
            return true;
        }
    }
    return Fail(path, JsonDump(json, false) + " is not a value of this enumeration");
}

// A record from a JSON text. A parse error leaves the record untouched; otherwise every member
// that reads is assigned, and `error` lists the ones that did not.
template <JsonReadableRecord Record>
bool JsonDeserialize(std::string_view text, Record& record, std::string& error) {
    const std::optional<Json> json = JsonParse(text, error);
    if (!json) {
        return false;
    }
    JsonObjectReader reader(*json);
    return reader.ReadFields(record, error);
}

} // namespace Platform
