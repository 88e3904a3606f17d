#pragma once

#include <type_traits>

#include "platform/core/Object.h"

namespace Platform {

// The way to hold another object or component: reads as null once the target is destroyed.
// Trivially copyable; looking it up is one table access.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) : _handle(object ? object->Handle() : ObjectHandle{}) {}

    Object* GetObject() const { return Object::Resolve(_handle); }
    ObjectHandle Handle() const { return _handle; }
    void SetObject(const Object* object) { _handle = object ? object->Handle() : ObjectHandle{}; }
    void Reset() { _handle = {}; }
    // True when the Ref was set to something, even if that has died since.
    bool WasAssigned() const { return _handle.generation != 0; }

protected:
    ObjectHandle _handle;
};

template <class T>
class Ref : public RefBase {
public:
    using Type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object) {}
    Ref(T& object) : RefBase(&object) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : RefBase(other.Get()) {}

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from Platform::Object");
        return static_cast<T*>(GetObject());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
};

} // namespace Platform
