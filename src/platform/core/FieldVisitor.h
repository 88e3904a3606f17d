#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/EnumInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace Platform {

// What a Ref field may point at: how to find the target on a game object, and how to check one.
struct RefType {
    const std::type_info* type;
    bool isGameObject;
    // The target on an object: the object itself, or its first component of the wanted type.
    Object* (*find)(GameObject& object);
    bool (*accepts)(Object* object);

    template <class T>
    static const RefType& Of() {
        static const RefType type{&typeid(T), std::is_same_v<T, GameObject>,
                                  [](GameObject& object) -> Object* {
                                      if constexpr (std::is_same_v<T, GameObject>) {
                                          return &object;
                                      } else {
                                          return object.GetComponent<T>();
                                      }
                                  },
                                  [](Object* object) { return dynamic_cast<T*>(object) != nullptr; }};
        return type;
    }
    // A readable name of the type, for error messages.
    std::string Name() const;
};

template <class T>
concept FieldRecord = requires(T& record, class FieldVisitor& visitor) { record.Fields(visitor); };

// Walks the serialized fields of a component or a settings record. Each type declares its fields
// once, in `void Fields(FieldVisitor& v)`, as `v("_delay", _delay);`; loading, saving, copying
// (Instantiate) and validation are visitors over that one declaration.
//
// Supported field types: bool, int, float, std::string, the vector types, Quaternion,
// enumerations (by member name when they have EnumInfo, else by value), Ref<T>, records (any type
// with a Fields member) and std::vector of any of these. Array elements are visited with a null
// name. Extra arguments after the value are markers for tools and have no effect at run time.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // True when the visitor writes into the fields (load, the copy side of Instantiate).
    virtual bool IsLoading() const = 0;

    template <class T, class... Markers>
    void operator()(const char* name, T& value, const Markers&...) {
        Visit(name, value);
    }

    virtual void Value(const char* name, bool& value) = 0;
    virtual void Value(const char* name, int& value) = 0;
    virtual void Value(const char* name, float& value) = 0;
    virtual void Value(const char* name, std::string& value) = 0;
    virtual void Value(const char* name, Vector2& value) = 0;
    virtual void Value(const char* name, Vector3& value) = 0;
    virtual void Value(const char* name, Vector4& value) = 0;
    virtual void Value(const char* name, Quaternion& value) = 0;
    virtual void Value(const char* name, Vector2Int& value) = 0;
    // `entries` is empty for enumerations without member names (written as numbers).
    virtual void EnumValue(const char* name, long long& value, std::span<const EnumEntry> entries) = 0;
    virtual void Reference(const char* name, RefBase& ref, const RefType& type) = 0;
    // Returns false when the record should be skipped (e.g. absent from the file being read).
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;
    // Given the current element count, returns the count to visit (a loader returns the file's);
    // the caller resizes the vector to it before visiting the elements.
    virtual std::size_t BeginArray(const char* name, std::size_t size) = 0;
    virtual void EndArray() = 0;

private:
    template <class T>
    void Visit(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            long long raw = static_cast<long long>(value);
            if constexpr (ReflectedEnum<T>) {
                EnumValue(name, raw, std::span<const EnumEntry>(EnumInfo<T>::entries));
            } else {
                EnumValue(name, raw, {});
            }
            value = static_cast<T>(raw);
        } else if constexpr (std::is_base_of_v<RefBase, T>) {
            Reference(name, value, RefType::Of<typename T::Type>());
        } else if constexpr (FieldRecord<T>) {
            if (BeginRecord(name)) {
                value.Fields(*this);
                EndRecord();
            }
        } else if constexpr (requires { typename T::value_type; value.resize(std::size_t{}); } &&
                             !std::is_same_v<T, std::string>) {
            static_assert(!std::is_same_v<T, std::vector<bool>>, "use std::vector<char> or a record for flags");
            const std::size_t count = BeginArray(name, value.size());
            if (count != value.size()) {
                value.resize(count);
            }
            for (std::size_t i = 0; i < count; ++i) {
                Visit(nullptr, value[i]);
            }
            EndArray();
        } else {
            Value(name, value);
        }
    }
};

} // namespace Platform
