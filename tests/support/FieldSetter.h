#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Testing {

// Sets one serialized field by its file name through the owner's own Fields, the way a scene file
// would, so a misnamed field fails the test instead of going unnoticed. The name is looked up
// anywhere in Fields, records and arrays of records included; when it occurs more than once, name
// it by its path ("_settings._delay", "_steps[1]._delay"). Ref fields take an object (a game
// object stands for its component of the wanted type); arrays of Refs take a list of objects,
// null for an empty entry. A failed call may leave the field itself half set (a list given to an
// array of numbers resizes it before its elements show their type); the test fails anyway.
class FieldSetter final : public Platform::FieldVisitor {
public:
    using Objects = std::vector<Platform::Object*>;
    using Input = std::variant<bool, int, float, std::string, Platform::Vector2, Platform::Vector3,
                               Platform::Vector4, Platform::Object*, Objects>;

    FieldSetter(std::string name, Input value);

    bool IsLoading() const override { return true; }
    void Value(const char* name, bool& value) override;
    void Value(const char* name, int& value) override;
    void Value(const char* name, float& value) override;
    void Value(const char* name, std::string& value) override;
    void Value(const char* name, Platform::Vector2& value) override;
    void Value(const char* name, Platform::Vector3& value) override;
    void Value(const char* name, Platform::Vector4& value) override;
    void Value(const char* name, Platform::Quaternion& value) override;
    void Value(const char* name, Platform::Vector2Int& value) override;
    void EnumValue(const char* name, long long& value, std::span<const Platform::EnumEntry> entries) override;
    void Reference(const char* name, Platform::RefBase& ref, const Platform::RefType& type) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    std::size_t BeginArray(const char* name, std::size_t size) override;
    void EndArray() override;

    // Empty when the field was found once and set; otherwise what went wrong.
    std::string Problem() const;

private:
    // One record or array being walked, for paths and for the elements of a list being set.
    struct Frame {
        std::string segment;
        bool array = false;
        std::size_t next = 0;
        bool target = false;
    };

    template <class T>
    void Assign(const char* name, T& value, const char* kind);
    void Unsupported(const char* name, const char* kind);
    void Point(Platform::RefBase& ref, const Platform::RefType& type, Platform::Object* object,
               const std::string& where);
    bool Matches(const char* name);
    // Takes the index of the next element of the array being walked; false outside an array.
    bool NextElement(std::size_t& index);
    std::string PathTo(const std::string& leaf) const;
    std::string Field() const { return "field '" + _name + "'"; }
    void Fail(std::string problem);
    bool InTargetList() const { return !_frames.empty() && _frames.back().target; }

    std::string _name;
    bool _byPath = false;
    Input _value;
    std::vector<Frame> _frames;
    std::vector<std::string> _hits;
    std::string _problem;
};

namespace Detail {

template <class T>
struct IsObjectList : std::false_type {};
template <class T, class A>
struct IsObjectList<std::vector<T*, A>> : std::bool_constant<std::is_convertible_v<T*, Platform::Object*>> {};

template <class>
inline constexpr bool Unsettable = false;

template <class V>
FieldSetter::Input ToInput(V&& value) {
    using T = std::remove_cvref_t<V>;
    using Input = FieldSetter::Input;
    if constexpr (std::is_same_v<T, Input>) {
        return std::forward<V>(value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Platform::Vector2> ||
                         std::is_same_v<T, Platform::Vector3> || std::is_same_v<T, Platform::Vector4>) {
        return Input(std::in_place_type<T>, std::forward<V>(value));
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return Input(std::in_place_type<Platform::Object*>, nullptr);
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, Platform::Object*>) {
        return Input(std::in_place_type<Platform::Object*>, static_cast<Platform::Object*>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Input(std::in_place_type<std::string>, std::string_view(value));
    } else if constexpr (IsObjectList<T>::value) {
        FieldSetter::Objects objects(value.begin(), value.end());
        return Input(std::in_place_type<FieldSetter::Objects>, std::move(objects));
    } else {
        static_assert(Unsettable<T>, "SetField takes bool, int, float, text, Vector2/3/4, an object or a "
                                     "list of objects; convert the value to one of them");
    }
}

} // namespace Detail

// Sets `name` on `owner` to `value`; the failure says which field and why, e.g. "no field 'X'" or
// "field 'X' is a reference, but the value given is a float".
template <class Owner, class V>
::testing::AssertionResult SetField(Owner& owner, const char* name, V value) {
    FieldSetter setter(name, Detail::ToInput(std::move(value)));
    owner.Fields(static_cast<Platform::FieldVisitor&>(setter));
    const std::string problem = setter.Problem();
    if (!problem.empty()) {
        return ::testing::AssertionFailure() << problem;
    }
    return ::testing::AssertionSuccess();
}

} // namespace Testing
