#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/json/Json.h"

#include <cmath>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class JsonObjectWriter;

// A plain record lists its members once, in the order they are written, with a visitor template
// that serves both writing and reading:
//   template <class Visitor> void Fields(Visitor& v) { v("CurrentLevel", CurrentLevel); ... }
template <class T>
concept JsonWritableRecord = std::is_class_v<T> && requires(T& record, JsonObjectWriter& writer) {
    record.Fields(writer);
};

template <class T>
concept JsonArrayType = requires {
    typename T::value_type;
}
&&std::same_as<T, std::vector<typename T::value_type>>;

// Builds one JSON object member by member, in the order they are added. Supported values: bool,
// integers, floats (written in single precision; NaN and infinities become null), strings, enums
// with EnumInfo (by member name), std::vector of those, records with Fields, and Json itself.
// Adding a name twice replaces the first value in its place.
class JsonObjectWriter {
public:
    template <class T>
    JsonObjectWriter& Add(std::string_view name, const T& value) {
        _object[std::string(name)] = ToJson(value);
        return *this;
    }

    // The visitor form used by a record's Fields. Trailing arguments are tool markers (ranges,
    // tooltips) that other visitors of the same Fields may read; JSON ignores them.
    template <class T, class... Markers>
    void operator()(std::string_view name, const T& value, const Markers&...) {
        Add(name, value);
    }

    template <JsonWritableRecord Record>
    JsonObjectWriter& AddFields(const Record& record) {
        // Fields is non-const because the reader shares it; this visitor only reads through it.
        const_cast<Record&>(record).Fields(*this);
        return *this;
    }

    const Json& Object() const { return _object; }
    Json Take() { return std::exchange(_object, Json::object()); }
    std::string Dump(bool indented) const { return JsonDump(_object, indented); }

    template <class T>
    static Json ToJson(const T& value);

private:
    Json _object = Json::object();
};

template <class T>
Json JsonObjectWriter::ToJson(const T& value) {
    if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, bool> || std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        const float number = static_cast<float>(value);
        return std::isfinite(number) ? Json(number) : Json(nullptr);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Json(std::string(std::string_view(value)));
    } else if constexpr (ReflectedEnum<T>) {
        // A value outside the declared members keeps its number, and the reader will name it.
        const std::string_view name = EnumName(value);
        return name.empty() ? Json(static_cast<long long>(value)) : Json(std::string(name));
    } else if constexpr (JsonArrayType<T>) {
        Json array = Json::array();
        for (const auto& item : value) {
            array.push_back(ToJson(item));
        }
        return array;
    } else if constexpr (JsonWritableRecord<T>) {
        JsonObjectWriter writer;
        writer.AddFields(value);
        return writer.Take();
    } else {
        static_assert(sizeof(T) == 0,
                      "not writable as JSON: give the record a Fields visitor or the enum an EnumInfo");
    }
}

// A record as a JSON text.
template <JsonWritableRecord Record>
std::string JsonSerialize(const Record& record, bool indented) {
    return JsonObjectWriter().AddFields(record).Dump(indented);
}

} // namespace Platform
