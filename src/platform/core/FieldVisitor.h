#pragma once

#include "platform/core/EnumInfo.h"
#include "platform/core/FieldRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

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
struct IsStringMap : std::false_type {};
template <class V>
struct IsStringMap<std::map<std::string, V>> : std::true_type {};

template <class T>
concept FieldRecord = requires(T& record, class FieldVisitor& visitor) {
    record.Fields(visitor);
};

// Walks the serialized fields of a component or a settings record. Each type declares its fields
// once, in `void Fields(FieldVisitor& v)`, as `v("_delay", _delay);`; loading, saving, copying
// (Instantiate) and validation are visitors over that one declaration.
//
// Supported field types: bool, int, float, std::string, the vector types, Quaternion,
// enumerations (by member name when they have EnumInfo, else by value), Ref<T>, records (any type
// with a Fields member), std::vector of any of these, and std::map<std::string, T> (an object whose
// member names are the keys; settings files only). Array elements are visited with a null name.
// Extra arguments after the value are markers: rules (FieldRules.h), which loaders check, and
// hints for tools, which have no effect at run time.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // True when the visitor writes into the fields (load, the copy side of Instantiate).
    virtual bool IsLoading() const = 0;

    template <class T, class... Markers>
    void operator()(const char* name, T& value, const Markers&... markers) {
        Visit(name, value);
        if constexpr (sizeof...(Markers) > 0) {
            if (ChecksRules()) {
                (AddCheck(name, value, markers), ...);
            }
        }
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
    // A map: `keys` holds the current keys and, for a loader, becomes the file's; each entry is then
    // visited under its key. By default a map is visited like a record.
    virtual bool BeginMap(const char* name, std::vector<std::string>& /*keys*/) { return BeginRecord(name); }
    virtual void EndMap() { EndRecord(); }

    // True for visitors that check the rules declared with the fields (loaders of designer data).
    virtual bool ChecksRules() const { return false; }
    // One rule of the field just visited; the visitor runs the check when it suits it.
    virtual void Check(const char* /*name*/, FieldCheck /*check*/) {}
    // A member of the same object that another reader of the file takes (an authoring file's
    // "objects"): known to a loader, so it does not warn about it, but not read here.
    virtual void ReadElsewhere(const char* /*name*/) {}

private:
    template <class T, class M>
    void AddCheck(const char* name, const T& value, const M& marker) {
        if constexpr (std::is_base_of_v<FieldRule, M>) {
            if (std::optional<FieldCheck> check = MakeFieldCheck(value, marker)) {
                Check(name, std::move(*check));
            }
        }
    }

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
        } else if constexpr (IsStringMap<T>::value) {
            std::vector<std::string> keys;
            for (const auto& entry : value) {
                keys.push_back(entry.first);
            }
            if (BeginMap(name, keys)) {
                if (IsLoading()) {
                    std::erase_if(value, [&keys](const auto& entry) {
                        return std::find(keys.begin(), keys.end(), entry.first) == keys.end();
                    });
                }
                for (const std::string& key : keys) {
                    Visit(key.c_str(), value[key]);
                }
                EndMap();
            }
        } else if constexpr (requires {
                                 typename T::value_type;
                                 value.resize(std::size_t{});
                             } &&
                             !std::is_same_v<T, std::string>) {
            static_assert(!std::is_same_v<T, std::vector<bool>>,
                          "use std::vector<char> or a record for flags");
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
