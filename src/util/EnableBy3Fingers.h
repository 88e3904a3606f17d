#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Quorvane {

// Testers' back door: holding exactly three fingers down for _touchDuration seconds of real time
// switches on the hidden objects.
class EnableBy3Fingers final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void SetTouchDuration(float seconds) { _touchDuration = seconds; }
    void SetObjects(std::vector<Platform::Ref<Platform::GameObject>> objects) {
        _objects = std::move(objects);
    }
    bool Touching() const { return _touching; }

protected:
    void Update() override;

private:
    float _touchDuration = 3.0f;
    std::vector<Platform::Ref<Platform::GameObject>> _objects;
    bool _touching = false;
    float _touchBegin = 0.0f; // real time since start-up when the three fingers came down
};

} // namespace Quorvane
