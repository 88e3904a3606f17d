#pragma once

#include "platform/core/FieldVisitor.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace Testing {

// Sets one serialized field by its file name through the object's own Fields, the way a scene
// file would, so a misnamed field fails the test instead of going unnoticed. Ref fields take an
// object (a game object stands for its first component of the wanted type); arrays of Refs take
// a list of objects (null for an empty entry).
class FieldSetter final : public Platform::FieldVisitor {
public:
    using Objects = std::vector<Platform::Object*>;
    using Input = std::variant<bool, int, float, std::string, Platform::Vector2, Platform::Vector3,
                               Platform::Object*, Objects>;

    FieldSetter(std::string name, Input value) : _name(std::move(name)), _value(std::move(value)) {}

    bool IsLoading() const override { return true; }
    void Value(const char* name, bool& value) override { Assign(name, value); }
    void Value(const char* name, int& value) override { Assign(name, value); }
    void Value(const char* name, float& value) override { Assign(name, value); }
    void Value(const char* name, std::string& value) override { Assign(name, value); }
    void Value(const char* name, Platform::Vector2& value) override { Assign(name, value); }
    void Value(const char* name, Platform::Vector3& value) override { Assign(name, value); }
    void Value(const char* name, Platform::Vector4&) override { Skip(name); }
    void Value(const char* name, Platform::Quaternion&) override { Skip(name); }
    void Value(const char* name, Platform::Vector2Int&) override { Skip(name); }
    void EnumValue(const char* name, long long&, std::span<const Platform::EnumEntry>) override {
        Skip(name);
    }
    void Reference(const char* name, Platform::RefBase& ref, const Platform::RefType& type) override;
    bool BeginRecord(const char* name) override {
        Skip(name);
        return false;
    }
    void EndRecord() override {}
    std::size_t BeginArray(const char* name, std::size_t size) override;
    void EndArray() override { _array = nullptr; }

    // Empty when the field was found and set; otherwise what went wrong.
    const std::string& Problem() const { return _problem; }

private:
    bool Matches(const char* name) const { return name != nullptr && _name == name; }
    void Skip(const char* name);
    template <class T>
    void Assign(const char* name, T& value) {
        if (!Matches(name)) {
            return;
        }
        if (const T* given = std::get_if<T>(&_value)) {
            value = *given;
            Found();
        } else {
            _problem = "field '" + _name + "' has another type than the value given";
        }
    }
    void Point(Platform::RefBase& ref, const Platform::RefType& type, Platform::Object* object);
    void Found() {
        if (_problem == NotFound) {
            _problem.clear();
        }
    }

    static constexpr const char* NotFound = "no such field";
    std::string _name;
    Input _value;
    std::string _problem = NotFound;
    const Objects* _array = nullptr;
    std::size_t _next = 0;
};

template <class Target>
::testing::AssertionResult SetField(Target& target, const std::string& name, FieldSetter::Input value) {
    FieldSetter setter(name, std::move(value));
    target.Fields(setter);
    if (!setter.Problem().empty()) {
        return ::testing::AssertionFailure() << name << ": " << setter.Problem();
    }
    return ::testing::AssertionSuccess();
}

} // namespace Testing
