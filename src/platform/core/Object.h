#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A slot in the live-object table: a Ref holds the slot index and the generation it saw.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live object
    bool operator==(const ObjectHandle&) const = default;
};

// Base of everything a Ref can point at. Registers itself in the live-object table on construction
// and leaves it on destruction, so that every Ref to it reads null afterwards.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return _handle; }
    // Unique among live objects; never reused while any Ref could still compare equal to it.
    std::uint64_t InstanceId() const { return (std::uint64_t{_handle.generation} << 32u) | _handle.index; }
    virtual const std::string& Name() const;

    // The live object behind a handle, or null once it is destroyed.
    static Object* Resolve(ObjectHandle handle);
    static std::size_t LiveCount();

private:
    ObjectHandle _handle;
};

} // namespace Platform
