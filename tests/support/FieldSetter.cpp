/*
 * A visitor that acts as a loading scene file but writes only to the field it was built for. The
 * owner's Fields calls Value, Reference, BeginRecord and BeginArray in turn; the frame stack
 * tracks where the walk is, and Matches compares each named field with the wanted one and notes
 * every hit. Once an array is matched with a list, its frame is marked as target and Reference
 * deals the entries out to its elements. A mismatch does not stop the walk: it is noted, and
 * Problem gives the verdict afterwards.
 */
#include "support/FieldSetter.h"

#include <iterator>
#include <string>

namespace Testing {

namespace {

const char* Describe(const FieldSetter::Input& value) {
    // Indexed by the variant's alternative, so the order must follow Input; the assert catches a
    // missing entry but not a swapped one.
    static constexpr const char* names[] = {"a bool",    "an int",    "a float",
                                            "a text",    "a Vector2", "a Vector3",
                                            "a Vector4", "an object", "a list of objects"};
    static_assert(std::size(names) == std::variant_size_v<FieldSetter::Input>);
    return names[value.index()];
}

} // namespace

// _byPath reads the member _name, which is declared first and so already filled. A dot or bracket
// in the name switches to path matching.
FieldSetter::FieldSetter(std::string name, Input value)
    : _name(std::move(name)), _byPath(_name.find_first_of(".[") != std::string::npos),
      _value(std::move(value)) {}

// Hits are judged before _problem, so an ambiguous name is reported as such whether its
// occurrences were set or failed.
std::string FieldSetter::Problem() const {
    if (_hits.empty()) {
        return "no " + Field();
    }
    if (_hits.size() > 1) {
        std::string where;
        for (const std::string& hit : _hits) {
            where += (where.empty() ? "" : ", ") + hit;
        }
        return Field() + " occurs more than once (" + where + "); name it by its path";
    }
    return _problem;
}

void FieldSetter::Fail(std::string problem) {
    // The first failure is kept, so later elements can't hide the cause.
    if (_problem.empty()) {
        _problem = std::move(problem);
    }
}

bool FieldSetter::NextElement(std::size_t& index) {
    if (_frames.empty() || !_frames.back().array) {
        return false;
    }
    index = _frames.back().next++;
    return true;
}

// Inside element 1 of _steps the frames are "_steps" and "[1]", so the leaf "_delay" gives
// "_steps[1]._delay"; index segments get no dot before them.
std::string FieldSetter::PathTo(const std::string& leaf) const {
    std::string path;
    const auto append = [&path](const std::string& segment) {
        const bool index = !segment.empty() && segment.front() == '[';
        if (!path.empty() && !index) {
            path += '.';
        }
        path += segment;
    };
    for (const Frame& frame : _frames) {
        append(frame.segment);
    }
    append(leaf);
    return path;
}

bool FieldSetter::Matches(const char* name) {
    if (name == nullptr) {
        // An element of an array: not addressable on its own, only counted for the paths.
        std::size_t index = 0;
        NextElement(index);
        return false;
    }
    const bool match = _byPath ? _name == PathTo(name) : _name == name;
    if (match) {
        _hits.push_back(PathTo(name));
    }
    return match;
}

template <class T>
void FieldSetter::Assign(const char* name, T& value, const char* kind) {
    // BeginArray accepted the list without knowing the element type; only here does an element
    // show that it is not a reference.
    if (name == nullptr && InTargetList()) {
        Fail(Field() + " is not a list of references");
    }
    if (!Matches(name)) {
        return;
    }
    if (const T* given = std::get_if<T>(&_value)) {
        value = *given;
    } else {
        Fail(Field() + " is " + kind + ", but the value given is " + Describe(_value));
    }
}

void FieldSetter::Unsupported(const char* name, const char* kind) {
    if (name == nullptr && InTargetList()) {
        Fail(Field() + " is not a list of references");
    }
    if (Matches(name)) {
        Fail(Field() + " is " + kind + ", which this helper cannot set");
    }
}

void FieldSetter::Value(const char* name, bool& value) {
    Assign(name, value, "a bool");
}
void FieldSetter::Value(const char* name, int& value) {
    Assign(name, value, "an int");
}
void FieldSetter::Value(const char* name, float& value) {
    Assign(name, value, "a float");
}
void FieldSetter::Value(const char* name, std::string& value) {
    Assign(name, value, "a text");
}
void FieldSetter::Value(const char* name, Platform::Vector2& value) {
    Assign(name, value, "a Vector2");
}
void FieldSetter::Value(const char* name, Platform::Vector3& value) {
    Assign(name, value, "a Vector3");
}
void FieldSetter::Value(const char* name, Platform::Vector4& value) {
    Assign(name, value, "a Vector4");
}
void FieldSetter::Value(const char* name, Platform::Quaternion&) {
    Unsupported(name, "a Quaternion");
}
void FieldSetter::Value(const char* name, Platform::Vector2Int&) {
    Unsupported(name, "a Vector2Int");
}

void FieldSetter::EnumValue(const char* name, long long&, std::span<const Platform::EnumEntry>) {
    Unsupported(name, "an enumeration");
}

void FieldSetter::Reference(const char* name, Platform::RefBase& ref, const Platform::RefType& type) {
    if (name == nullptr && InTargetList()) {
        std::size_t index = 0;
        NextElement(index);
        const auto& objects = std::get<Objects>(_value);
        // BeginArray returned the list's size, so an owner that resized to it has an entry for
        // each element; an element past the list is left as it was.
        if (index < objects.size()) {
            Point(ref, type, objects[index], "entry " + std::to_string(index) + " of " + Field());
        }
        return;
    }
    if (!Matches(name)) {
        return;
    }
    if (Platform::Object* const* object = std::get_if<Platform::Object*>(&_value)) {
        Point(ref, type, *object, Field());
    } else {
        Fail(Field() + " is a reference, but the value given is " + Describe(_value));
    }
}

// A null object empties the reference. An object of the wanted type is used directly, and a game
// object is swapped for what type.find gets from it; on failure ref keeps its old value.
void FieldSetter::Point(Platform::RefBase& ref, const Platform::RefType& type, Platform::Object* object,
                        const std::string& where) {
    if (object != nullptr && !type.accepts(object)) {
        auto* gameObject = dynamic_cast<Platform::GameObject*>(object);
        object = gameObject != nullptr ? type.find(*gameObject) : nullptr;
        if (object == nullptr) {
            Fail(where + " cannot point at that object: it is no " + type.Name() + " and has none");
            return;
        }
    }
    ref.SetObject(object);
}

// A frame is pushed only when this returns true, so EndRecord must follow only then; otherwise it
// would pop the enclosing frame.
bool FieldSetter::BeginRecord(const char* name) {
    if (name == nullptr) {
        if (InTargetList()) {
            Fail(Field() + " is not a list of references");
            return false;
        }
        std::size_t index = 0;
        const bool element = NextElement(index);
        _frames.push_back({element ? "[" + std::to_string(index) + "]" : "[?]", false, 0, false});
        return true;
    }
    if (Matches(name)) {
        Fail(Field() + " is a record; set a field inside it");
        return false;
    }
    _frames.push_back({name, false, 0, false});
    return true;
}

void FieldSetter::EndRecord() {
    if (!_frames.empty()) {
        _frames.pop_back();
    }
}

// Unlike BeginRecord, every branch pushes a frame, even after a failure, so each call needs its
// EndArray.
std::size_t FieldSetter::BeginArray(const char* name, std::size_t size) {
    if (name == nullptr) {
        if (InTargetList()) {
            Fail(Field() + " is not a list of references");
        }
        std::size_t index = 0;
        const bool element = NextElement(index);
        _frames.push_back({element ? "[" + std::to_string(index) + "]" : "[?]", true, 0, false});
        return size;
    }
    if (!Matches(name)) {
        _frames.push_back({name, true, 0, false});
        return size;
    }
    if (const Objects* objects = std::get_if<Objects>(&_value)) {
        _frames.push_back({name, true, 0, true});
        // The owner gets the list's length instead of its own, so that it can resize to fit: four
        // objects given to an array of two return 4.
        return objects->size();
    }
    Fail(Field() + " is an array, but the value given is " + Describe(_value));
    _frames.push_back({name, true, 0, false});
    return size;
}

void FieldSetter::EndArray() {
    if (!_frames.empty()) {
        _frames.pop_back();
    }
}

} // namespace Testing
