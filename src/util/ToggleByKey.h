#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/Keyboard.h"

#include <vector>

namespace Quorvane {

// The desktop's way to the hidden objects that a three-finger hold opens on a phone: any of
// `_keys` going down shows `_objects` when one of them is hidden, and hides them all otherwise.
// Keys typed into a focused text field do not count.
class ToggleByKey final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    void SetKeys(std::vector<Platform::Keyboard::Key> keys) { _keys = std::move(keys); }
    void SetObjects(std::vector<Platform::Ref<Platform::GameObject>> objects) {
        _objects = std::move(objects);
    }

protected:
    void Update() override;

private:
    std::vector<Platform::Keyboard::Key> _keys;
    std::vector<Platform::Ref<Platform::GameObject>> _objects;
};

} // namespace Quorvane
