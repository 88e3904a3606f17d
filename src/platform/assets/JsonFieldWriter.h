#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/json/Json.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// Writes the fields of a component or a record as the members of one JSON object, in the format
// JsonFieldReader reads. A Ref is written by `nameReference` (the scene writer turns targets into
// {"ref": ...} or {"asset": ...}); without it every Ref is written as null.
class JsonFieldWriter final : public FieldVisitor {
public:
    using ReferenceNamer = std::function<Json(const RefBase& ref, const RefType& type)>;

    explicit JsonFieldWriter(Json& object, ReferenceNamer nameReference = {});

    bool IsLoading() const override { return false; }
    void Value(const char* name, bool& value) override;
    void Value(const char* name, int& value) override;
    void Value(const char* name, float& value) override;
    void Value(const char* name, std::string& value) override;
    void Value(const char* name, Vector2& value) override;
    void Value(const char* name, Vector3& value) override;
    void Value(const char* name, Vector4& value) override;
    void Value(const char* name, Quaternion& value) override;
    void Value(const char* name, Vector2Int& value) override;
    void EnumValue(const char* name, long long& value, std::span<const EnumEntry> entries) override;
    void Reference(const char* name, RefBase& ref, const RefType& type) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    std::size_t BeginArray(const char* name, std::size_t size) override;
    void EndArray() override;

    static Json Floats(const float* values, std::size_t count);

private:
    // The slot a value goes into: a new member, or a new element of the current array.
    Json& Slot(const char* name);

    std::vector<Json*> _stack;
    ReferenceNamer _nameReference;
};

} // namespace Platform
