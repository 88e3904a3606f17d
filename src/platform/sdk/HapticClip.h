#pragma once

#include "platform/core/FieldVisitor.h"

#include <string>
#include <utility>

namespace Platform {

// A designed vibration, named so that tools and test benches can list it.
class HapticClip {
public:
    HapticClip() = default;
    explicit HapticClip(std::string name, float duration = 0.0f)
        : _name(std::move(name)), _duration(duration) {}

    void Fields(FieldVisitor& v) {
        v("_name", _name);
        v("_duration", _duration);
    }

    const std::string& Name() const { return _name; }
    // Seconds.
    float Duration() const { return _duration; }
    bool IsSet() const { return !_name.empty(); }

private:
    std::string _name;
    float _duration = 0.0f;
};

} // namespace Platform
