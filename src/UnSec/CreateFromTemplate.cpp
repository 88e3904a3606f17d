/*
 * Sequence step that instantiates the template's game object under the target and then moves the
 * copy if a position source is set. Without a template it makes nothing and the routine simply
 * ends.
 */
#include "UnSec/CreateFromTemplate.h"

#include "platform/assets/Instantiate.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

namespace UnSec {

void CreateFromTemplate::Fields(Platform::FieldVisitor& v) {
    v("_target", _target);
    v("_template", _template);
    v("_positionSource", _positionSource);
}

Platform::Routine CreateFromTemplate::Run() {
    if (!_template) {
        co_return;
    }
    // The template is referenced through one of its components, but the whole game object is
    // copied.
    Platform::GameObject& copy = Platform::Instantiate(_template->GetGameObject(), _target.Get());
    if (_positionSource) {
        const auto* sourceRect = _positionSource->GetComponent<Platform::RectTransform>();
        auto* copyRect = copy.GetComponent<Platform::RectTransform>();
        // Both sides need a RectTransform; if just one has it, the world position is used instead.
        if (sourceRect != nullptr && copyRect != nullptr) {
            copyRect->SetAnchoredPosition(sourceRect->AnchoredPosition());
        } else {
            copy.GetTransform().SetPosition(_positionSource->Position());
        }
    }
}

std::string CreateFromTemplate::ListDescription() const {
    // A missing template reads as nothing, the way a formatted null does.
    const std::string templateName = _template ? _template->Name() : std::string();
    // With neither template nor target this gives " | null".
    return fmt::format("{0} | {1}", templateName, NameOf(_target.Get()));
}

} // namespace UnSec
