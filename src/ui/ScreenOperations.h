#pragma once

namespace Platform {
class MethodRegistry;
}

namespace Quorvane {

// Makes the screens' operations known to the buttons of scene files: the start, win, lose and
// pause screens, the popups, and the game view's level starts.
void RegisterScreenOperations(Platform::MethodRegistry& registry);

} // namespace Quorvane
