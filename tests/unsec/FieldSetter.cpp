/*
 * Feeds one given value to the field of that name during an owner's Fields walk. _problem starts
 * out as the not-found text and Found clears it, so a name that never matches needs no check of
 * its own. For a list, BeginArray keeps a pointer into _value and Reference hands the entries out
 * in order until EndArray.
 */
#include "FieldSetter.h"

#include "platform/core/GameObject.h"

namespace Testing {

void FieldSetter::Skip(const char* name) {
    if (Matches(name)) {
        _problem = "field '" + _name + "' has a type this helper cannot set";
    }
}

void FieldSetter::Reference(const char* name, Platform::RefBase& ref, const Platform::RefType& type) {
    if (name == nullptr && _array != nullptr) {
        // Elements beyond the end of the list are left alone.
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
        // Clears only the not-found text, so a failure just set by Point stays.
        Found();
    } else {
        _problem = "field '" + _name + "' is a reference";
    }
}

void FieldSetter::Point(Platform::RefBase& ref, const Platform::RefType& type, Platform::Object* object) {
    if (object != nullptr && !type.accepts(object)) {
        auto* gameObject = dynamic_cast<Platform::GameObject*>(object);
        object = gameObject != nullptr ? type.find(*gameObject) : nullptr;
        if (object == nullptr) {
            _problem = "field '" + _name + "' cannot point at that object";
            return;
        }
    }
    ref.SetObject(object);
}

std::size_t FieldSetter::BeginArray(const char* name, std::size_t size) {
    if (!Matches(name)) {
        return size;
    }
    if (const Objects* objects = std::get_if<Objects>(&_value)) {
        _array = objects;
        _next = 0;
        Found();
        return objects->size();
    }
    _problem = "field '" + _name + "' is an array";
    return size;
}

} // namespace Testing
