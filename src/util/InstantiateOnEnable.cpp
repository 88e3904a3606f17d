/*
 * Each enable runs the spawn first and the optional switch-off second, so enabling the object
 * again makes another copy.
 */
#include "util/InstantiateOnEnable.h"

#include "platform/assets/Instantiate.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Quorvane {

void InstantiateOnEnable::Fields(Platform::FieldVisitor& v) {
    v("_template", _template);
    v("_autoDisable", _autoDisable);
}

void InstantiateOnEnable::OnEnable() {
    if (_template) {
        // The copy keeps the template's own rotation and becomes a root of the scene.
        Platform::Instantiate(*_template, GetTransform().Position(), _template->GetTransform().Rotation(),
                              nullptr);
    } else {
        Platform::Log::Error("InstantiateOnEnable on " + Name() + ": _template is not set, nothing spawned",
                             &GetGameObject());
    }
    // Also runs when the template is missing, so the object still goes off after the error. With
    // _autoDisable set, another spawn needs something to activate the object again.
    if (_autoDisable) {
        GetGameObject().SetActive(false);
    }
}

} // namespace Quorvane
