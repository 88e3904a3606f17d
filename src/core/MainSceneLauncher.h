#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace Quorvane {

// Placed in level scenes: when a level scene is opened on its own, loads the main scene in its
// place and has it start this level by name. In a normal run it removes itself at once.
class MainSceneLauncher final : public Platform::Behaviour {
public:
    // True once any launcher has woken, for the rest of the game session.
    static bool Active();
    static void SetActiveForTests(bool active);
    // A new game session starts (a process may host several, as tests and benchmarks do): no
    // launcher has woken yet.
    static void ResetSession() { SetActiveForTests(false); }

    const std::string& SceneName() const { return _sceneName; }

    void Awake() override;
    void Start() override;

private:
    std::string _sceneName;
};

} // namespace Quorvane
