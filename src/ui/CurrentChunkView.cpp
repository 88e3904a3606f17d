/*
 * Polls the stat service each frame and copies the current chunk's name into a label. Comparing
 * with the label first limits SetText to frames where the two differ; a missing label or service
 * skips the frame.
 */
#include "ui/CurrentChunkView.h"

#include "core/StatService.h"
#include "platform/core/FieldVisitor.h"
#include "platform/di/Injector.h"
#include "platform/ui/Text.h"

namespace Quorvane {

void CurrentChunkView::Fields(Platform::FieldVisitor& v) {
    v("_text", _text);
}

void CurrentChunkView::Inject(Platform::Injector& in) {
    in(_statService);
}

void CurrentChunkView::Update() {
    Platform::Text* text = _text.Get();
    if (text == nullptr || _statService == nullptr) {
        return;
    }
    // The label's own text is the last value shown.
    const std::string& name = _statService->CurrentChunkName();
    if (text->GetText() != name) {
        text->SetText(name);
    }
}

} // namespace Quorvane
