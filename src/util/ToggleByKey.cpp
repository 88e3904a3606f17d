/*
 * Polls the keyboard every frame and brings all listed objects to one common active state when a
 * listed key goes down.
 */
#include "util/ToggleByKey.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/InputField.h"

#include <algorithm>

namespace Quorvane {

void ToggleByKey::Fields(Platform::FieldVisitor& v) {
    v("_keys", _keys);
    v("_objects", _objects);
}

void ToggleByKey::Update() {
    using Platform::Keyboard;
    if (!Keyboard::IsPresent() || Platform::InputField::Focused() != nullptr) {
        return;
    }
    // With no keys configured none_of is true, so nothing toggles.
    if (std::none_of(_keys.begin(), _keys.end(), [](Keyboard::Key key) { return Keyboard::WentDown(key); })) {
        return;
    }
    // Settled before the loop, because SetActive changes the states read here. With one of three
    // objects hidden, the first press shows all three and the next hides them.
    const bool show =
        std::any_of(_objects.begin(), _objects.end(),
                    [](const Platform::Ref<Platform::GameObject>& o) { return o && !o->ActiveSelf(); });
    for (const Platform::Ref<Platform::GameObject>& object : _objects) {
        if (object) {
            object->SetActive(show);
        }
    }
}

} // namespace Quorvane
