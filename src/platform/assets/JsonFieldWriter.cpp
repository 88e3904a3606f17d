/*
 * Turns a pass of field visits into JSON, adding one value per visited field. The top of _stack is
 * the object or array being filled, and Slot makes a place in it for the next value. BeginRecord
 * and BeginArray push that place, and the matching End call pops it, so the calls have to be
 * paired or later values land in the wrong container. The JSON given to the constructor is filled
 * in place and has to outlive the writing.
 */
#include "platform/assets/JsonFieldWriter.h"

#include <cmath>

namespace Platform {

JsonFieldWriter::JsonFieldWriter(Json& object, ReferenceNamer nameReference)
    : _nameReference(std::move(nameReference)) {
    // An object keeps the members it already has; any other value, null included, is replaced by
    // an empty object.
    if (!object.is_object()) {
        object = Json::object();
    }
    _stack.push_back(&object);
}

// The returned reference is for immediate use, since a later push_back can move an array's
// elements. The pointers in _stack stay good because a parent gains no element while its child is
// open.
Json& JsonFieldWriter::Slot(const char* name) {
    Json& top = *_stack.back();
    if (top.is_array()) {
        top.push_back(nullptr);
        return top.back();
    }
    return top[name != nullptr ? name : ""];
}

Json JsonFieldWriter::Floats(const float* values, std::size_t count) {
    Json array = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        // NaN and infinities have no JSON form; null reads back as an error, which is what they are.
        array.push_back(std::isfinite(values[i]) ? Json(values[i]) : Json(nullptr));
    }
    return array;
}

void JsonFieldWriter::Value(const char* name, bool& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Value(const char* name, int& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Value(const char* name, float& value) {
    Slot(name) = std::isfinite(value) ? Json(value) : Json(nullptr);
}
void JsonFieldWriter::Value(const char* name, std::string& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Value(const char* name, Vector2& value) {
    Slot(name) = Floats(&value.x, 2);
}
void JsonFieldWriter::Value(const char* name, Vector3& value) {
    Slot(name) = Floats(&value.x, 3);
}
void JsonFieldWriter::Value(const char* name, Vector4& value) {
    Slot(name) = Floats(&value.x, 4);
}
void JsonFieldWriter::Value(const char* name, Quaternion& value) {
    const float xyzw[4] = {value.x, value.y, value.z, value.w};
    Slot(name) = Floats(xyzw, 4);
}
void JsonFieldWriter::Value(const char* name, Vector2Int& value) {
    Slot(name) = Json::array({value.x, value.y});
}

void JsonFieldWriter::EnumValue(const char* name, long long& value, std::span<const EnumEntry> entries) {
    for (const EnumEntry& entry : entries) {
        if (entry.value == value) {
            Slot(name) = std::string(entry.name);
            return;
        }
    }
    // A value that matches no entry is kept as its integer, a form the reader accepts too.
    Slot(name) = value;
}

void JsonFieldWriter::Reference(const char* name, RefBase& ref, const RefType& type) {
    Slot(name) = ref.GetObject() != nullptr && _nameReference ? _nameReference(ref, type) : Json(nullptr);
}

bool JsonFieldWriter::BeginRecord(const char* name) {
    Json& slot = Slot(name);
    slot = Json::object();
    _stack.push_back(&slot);
    return true;
}

void JsonFieldWriter::EndRecord() {
    // The bottom entry is the constructor's object, so a surplus End call leaves it in place.
    if (_stack.size() > 1) {
        _stack.pop_back();
    }
}

std::size_t JsonFieldWriter::BeginArray(const char* name, std::size_t size) {
    Json& slot = Slot(name);
    slot = Json::array();
    _stack.push_back(&slot);
    return size;
}

void JsonFieldWriter::EndArray() {
    if (_stack.size() > 1) {
        _stack.pop_back();
    }
}

} // namespace Platform
