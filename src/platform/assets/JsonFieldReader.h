#pragma once

#include "platform/assets/PendingReference.h"
#include "platform/core/FieldVisitor.h"
#include "platform/json/Json.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Loads the fields of a component or a record from one JSON object. Missing members keep their
// defaults, and a member of the wrong type keeps its default and adds an error naming the file and
// the JSON path ("scenes/Level1.json: /objects/0/components/1/_delay: expected a number, got
// string"). Reading goes on after an error so one pass reports them all. A member that no field
// reads is a warning with the file and the path (and the closest field name); records left out of
// the file are still visited, so that the rules declared with their fields (FieldRules.h) judge
// the defaults too. Rules are queued in `checks` when given (the loader runs them once references
// are resolved); without a queue (a snippet read by code) they are not checked.
//
// Vectors are arrays ([x, y, z]), quaternions [x, y, z, w] or {"euler": [x, y, z]} in degrees,
// enumerations a member name or its integer. Ref fields are only checked for shape here and queued
// in `references`; the loader resolves them once the whole file exists. With no queue, a non-null
// reference is an error.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const Json& object, std::string_view file, std::string path,
                    std::vector<std::string>& errors, std::vector<PendingReference>* references = nullptr);
    JsonFieldReader(Json&&, std::string_view, std::string, std::vector<std::string>&,
                    std::vector<PendingReference>* = nullptr) = delete;

    // A rule of a field waiting for the file's references to be resolved.
    struct PendingCheck {
        std::string path; // JSON pointer of the field
        bool inFile = false;
        FieldCheck check;
    };
    void SetChecks(std::vector<PendingCheck>* checks) { _checks = checks; }
    // Members of the top object read by someone else ("type", "children"): not unknown.
    void Allow(std::initializer_list<std::string_view> members);
    // Warns about the top object's unknown members; records' are reported when they end.
    void Finish();
    // Runs queued checks in order, adding an error for each broken rule, except on fields that have
    // an error already.
    static void RunChecks(std::string_view file, std::span<const PendingCheck> checks,
                          std::vector<std::string>& errors);

    bool IsLoading() const override { return true; }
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
    bool BeginMap(const char* name, std::vector<std::string>& keys) override;
    void EndMap() override;
    bool ChecksRules() const override { return _checks != nullptr; }
    void Check(const char* name, FieldCheck check) override;
    void ReadElsewhere(const char* name) override;

    // The type of a value as error messages name it: "string", "integer", "array of 2".
    static std::string Describe(const Json& json);
    // Checks the shape of a reference object; on failure says what is wrong.
    static bool CheckReference(const Json& json, std::string& problem);

private:
    struct Frame {
        const Json* node = nullptr; // null: absent from the file, every read keeps its value
        std::size_t next = 0;       // next element, for arrays
        std::string path;
        bool isArray = false;
        bool isMap = false;
        std::vector<std::string_view> read; // members asked for, for the unknown-member warning
    };

    // The member or element to read next, or null when absent; sets _valuePath.
    const Json* Locate(const char* name);
    void Fail(std::string_view problem) { Fail(_valuePath, problem); }
    void Fail(const std::string& path, std::string_view problem);
    void Mismatch(std::string_view expected, const Json& json);
    bool ReadFloats(const Json& json, float* out, std::size_t count, std::string_view expected);
    void PushFrame(const Json* node, bool isArray, bool isMap);
    void PopFrame();
    void WarnUnknown(const Frame& frame) const;

    std::string_view _file;
    std::vector<std::string>& _errors;
    std::vector<PendingReference>* _references;
    std::vector<PendingCheck>* _checks = nullptr;
    std::vector<Frame> _frames;
    std::string _valuePath;
};

} // namespace Platform
