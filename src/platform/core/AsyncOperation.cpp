/*
 * Finishes an operation once, ignoring repeated Complete calls, and stores the outcome before
 * raising Completed so that handlers can read it.
 */
#include "platform/core/AsyncOperation.h"

#include "platform/core/Scene.h"

namespace Platform {

Scene* AsyncOperation::GetScene() const { return _scene.Get(); }
void AsyncOperation::SetScene(Scene* scene) { _scene = scene; }

void AsyncOperation::Complete(std::string error) {
    if (_done) {
        return;
    }
    _done = true;
    _progress = 1.0f;
    _error = std::move(error);
    Completed.Raise(*this);
}

} // namespace Platform
