/*
 * Looks up members and gathers the error text for the typed reads in the header. A problem goes
 * through Fail, which puts the member's path in front, to AddError, which joins it to those
 * before. Fail and Mismatch return false so that a read can report and give up in one statement.
 */
#include "platform/json/JsonObjectReader.h"

namespace Platform {

// For a value that is not an object the mismatch is recorded here once; Find then returns null for
// every name, so later reads add no further errors.
JsonObjectReader::JsonObjectReader(const Json& object, std::string path)
    : _object(object), _path(std::move(path)) {
    if (!_object.is_object()) {
        Mismatch(_path, "object", _object);
    }
}

const Json* JsonObjectReader::Find(std::string_view name) const {
    if (!_object.is_object()) {
        return nullptr;
    }
    const auto member = _object.find(name);
    return member == _object.end() ? nullptr : &*member;
}

std::string JsonObjectReader::MemberPath(std::string_view name) const {
    return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

void JsonObjectReader::AddError(std::string_view message) {
    if (!_error.empty()) {
        _error += "; ";
    }
    _error += message;
}

bool JsonObjectReader::Fail(const std::string& path, std::string_view problem) {
    AddError(path.empty() ? std::string(problem) : path + ": " + std::string(problem));
    return false;
}

bool JsonObjectReader::Mismatch(const std::string& path, std::string_view expected, const Json& json) {
    return Fail(path, "expected " + std::string(expected) + ", got " + std::string(JsonTypeName(json)));
}

bool JsonObjectReader::CheckWholeNumber(const Json& json, const std::string& path) {
    if (json.is_number_integer()) {
        return true;
    }
    if (!json.is_number_float()) {
        return Mismatch(path, "integer", json);
    }
    const float number = json.get<float>();
    // Infinity equals its own truncation, so it needs the separate test. 3.0 passes and 3.5 fails;
    // whether the number fits the field is left to ReadInteger.
    if (!std::isfinite(number) || std::trunc(number) != number) {
        return Fail(path, "expected integer, got " + JsonDump(json, false));
    }
    return true;
}

} // namespace Platform
