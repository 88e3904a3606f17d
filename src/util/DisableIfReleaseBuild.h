#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

// Switches off development-only objects in a build for players (configured with
// QUORVANE_RELEASE_BUILD=ON) and on in every other build. The flag is the build's, not the scene's.
class DisableIfReleaseBuild final : public Platform::Behaviour {
public:
    static const bool IsReleaseBuild;

    void Awake() override;

private:
    bool _isRelese = IsReleaseBuild;
};

} // namespace Quorvane
