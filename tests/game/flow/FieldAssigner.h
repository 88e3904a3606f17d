/*
 * Lets a test write a serialized field by name, using the object's own Fields walk in place of a
 * setter. SetField makes a FieldAssigner from the name and value and hands it to target.Fields;
 * the target offers its fields one after another, and the visitor writes where the name fits and
 * leaves the others as they are. It remembers whether the name was seen and what went wrong, and
 * SetField turns both into a gtest result once the walk is over.
 */
#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace FlowTesting {

// Sets one serialized field, found by its file name anywhere in an object's Fields (records
// included), the way designer data would; a misspelt name fails the test. References take an
// object (a game object stands for its component of the wanted type), arrays of references a list.
class FieldAssigner final : public Platform::FieldVisitor {
public:
    using Objects = std::vector<Platform::Object*>;
    using Input = std::variant<bool, float, Platform::Object*, Objects>;

    FieldAssigner(std::string name, Input value) : _name(std::move(name)), _value(std::move(value)) {}

    // Presents the walk as a load, the direction in which the target takes its values from the
    // visitor.
    bool IsLoading() const override { return true; }
    void Value(const char* name, bool& value) override { Assign(name, value); }
    // Types with no alternative in Input are still matched by name, so asking for one reports the
    // type as the problem and not a missing field.
    void Value(const char* name, int&) override { Other(name); }
    void Value(const char* name, float& value) override { Assign(name, value); }
    void Value(const char* name, std::string&) override { Other(name); }
    void Value(const char* name, Platform::Vector2&) override { Other(name); }
    void Value(const char* name, Platform::Vector3&) override { Other(name); }
    void Value(const char* name, Platform::Vector4&) override { Other(name); }
    void Value(const char* name, Platform::Quaternion&) override { Other(name); }
    void Value(const char* name, Platform::Vector2Int&) override { Other(name); }
    void EnumValue(const char* name, long long&, std::span<const Platform::EnumEntry>) override {
        Other(name);
    }
    void Reference(const char* name, Platform::RefBase& ref, const Platform::RefType& type) override {
        // Array elements arrive without a name; while the wanted array is open, each takes the
        // next object of the list. An element past the end of the list is left alone.
        if (name == nullptr && _array != nullptr) {
            if (_next < _array->size()) {
                Point(ref, type, (*_array)[_next++]);
            }
            return;
        }
        if (!Matches(name)) {
            return;
        }
        if (Platform::Object* const* object = std::get_if<Platform::Object*>(&_value)) {
            Point(ref, type, *object);
        } else {
            _problem = "is a reference";
        }
    }
    bool BeginRecord(const char*) override { return true; }
    void EndRecord() override {}
    // Answers with the length the array should have: for the wanted one the length of the list, so
    // three objects give 3 and an empty list gives 0, and for others the size they came with.
    std::size_t BeginArray(const char* name, std::size_t size) override {
        if (!Matches(name)) {
            return size;
        }
        if (const Objects* objects = std::get_if<Objects>(&_value)) {
            _array = objects;
            _next = 0;
            return objects->size();
        }
        _problem = "is an array";
        return size;
    }
    void EndArray() override { _array = nullptr; }

    bool Found() const { return _found; }
    const std::string& Problem() const { return _problem; }

private:
    // The walk goes on after a match, so a name used in several records is matched, and written,
    // in each of them.
    bool Matches(const char* name) {
        if (name == nullptr || _name != name) {
            return false;
        }
        _found = true;
        return true;
    }
    void Other(const char* name) {
        if (Matches(name)) {
            _problem = "has a type this helper cannot set";
        }
    }
    template <class T>
    void Assign(const char* name, T& value) {
        if (!Matches(name)) {
            return;
        }
        // The type must be the very one held in the variant: a float given for a bool field is
        // reported, not converted.
        if (const T* given = std::get_if<T>(&_value)) {
            value = *given;
        } else {
            _problem = "has another type than the value given";
        }
    }
    void Point(Platform::RefBase& ref, const Platform::RefType& type, Platform::Object* object) {
        // A null object skips the checks and clears the reference. When no fitting component is
        // found, the function returns early and the reference keeps its old target.
        if (object != nullptr && !type.accepts(object)) {
            auto* gameObject = dynamic_cast<Platform::GameObject*>(object);
            object = gameObject != nullptr ? type.find(*gameObject) : nullptr;
            if (object == nullptr) {
                _problem = "cannot point at that object";
                return;
            }
        }
        ref.SetObject(object);
    }

    std::string _name;
    Input _value;
    // Empty as long as nothing went wrong; a later problem replaces an earlier one.
    std::string _problem;
    bool _found = false;
    // Points into _value while the wanted array is open and is null otherwise.
    const Objects* _array = nullptr;
    std::size_t _next = 0;
};

// A failure does not undo what was written: if one object in a list does not fit, the others have
// still been set.
template <class Target>
::testing::AssertionResult SetField(Target& target, const std::string& name, FieldAssigner::Input value) {
    FieldAssigner assigner(name, std::move(value));
    target.Fields(static_cast<Platform::FieldVisitor&>(assigner));
    if (!assigner.Found()) {
        return ::testing::AssertionFailure() << "no field " << name;
    }
    if (!assigner.Problem().empty()) {
        return ::testing::AssertionFailure() << "field " << name << " " << assigner.Problem();
    }
    return ::testing::AssertionSuccess();
}

} // namespace FlowTesting
