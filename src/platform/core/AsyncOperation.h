#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Platform {

class Scene;

// A scene load or unload that completes on a later frame.
class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : _progress; }
    bool Succeeded() const { return _done && _error.empty(); }
    // Empty unless the operation failed; then it says what went wrong and where.
    const std::string& Error() const { return _error; }
    // The scene loaded (or being unloaded); null after a failed load.
    Scene* GetScene() const;

    // Raised once, when the operation completes (also when it fails).
    Event<AsyncOperation&> Completed;

    // Used by the scene manager.
    void SetProgress(float progress) { _progress = progress; }
    void SetScene(Scene* scene);
    void Complete(std::string error = {});

private:
    bool _done = false;
    float _progress = 0.0f;
    std::string _error;
    Ref<Scene> _scene;
};

} // namespace Platform
