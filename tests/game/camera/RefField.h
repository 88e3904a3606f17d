/*
 * Lets a test set a reference field that it can reach only through its serialized name. The
 * visitor is handed to the owner's own field walk, passes over everything until the name matches,
 * and writes the target there. Misuse shows up as a failed expectation and not as a crash.
 */
#pragma once

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace Testing {

// Points one serialized Ref field, found by its file name, at an object, as a scene file would.
// Fails the test when the object has no such field or the target does not fit it.
class RefField final : public Platform::FieldVisitor {
public:
    template <class Owner>
    static void Set(Owner& owner, const char* name, Platform::Object* target) {
        RefField visitor(name, target);
        owner.Fields(static_cast<Platform::FieldVisitor&>(visitor));
        EXPECT_TRUE(visitor._found) << "no reference field " << name;
    }

    // Claims to be loading because it writes into the owner. The other value callbacks take
    // mutable references and leave them alone, so the owner's remaining fields keep what they
    // hold.
    bool IsLoading() const override { return true; }
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, Platform::Vector2&) override {}
    void Value(const char*, Platform::Vector3&) override {}
    void Value(const char*, Platform::Vector4&) override {}
    void Value(const char*, Platform::Quaternion&) override {}
    void Value(const char*, Platform::Vector2Int&) override {}
    void EnumValue(const char*, long long&, std::span<const Platform::EnumEntry>) override {}
    void Reference(const char* name, Platform::RefBase& ref, const Platform::RefType& type) override {
        if (name == nullptr || std::strcmp(name, _name) != 0) {
            return;
        }
        // Set before the fit is checked, so a target of the wrong type is reported once, as a bad
        // fit, and not also as a missing field.
        _found = true;
        Platform::Object* object = _target;
        // A game object given for a component field is replaced by the component of that type
        // found on it. A null target skips this and clears the field.
        if (object != nullptr && !type.accepts(object)) {
            auto* gameObject = dynamic_cast<Platform::GameObject*>(object);
            object = gameObject != nullptr ? type.find(*gameObject) : nullptr;
        }
        // Null is an error only when the caller asked for a real target. The expectation does not
        // stop the call, so a failed fit still writes null.
        EXPECT_TRUE(object != nullptr || _target == nullptr) << "field " << _name << " cannot point there";
        ref.SetObject(object);
    }
    bool BeginRecord(const char*) override { return false; }
    void EndRecord() override {}
    std::size_t BeginArray(const char*, std::size_t size) override { return size; }
    void EndArray() override {}

private:
    RefField(const char* name, Platform::Object* target) : _name(name), _target(target) {}

    const char* _name;
    Platform::Object* _target;
    bool _found = false;
};

} // namespace Testing
