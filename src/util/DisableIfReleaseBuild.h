#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

// Switches off development-only objects. The flag is not part of the scene and stays set, so the
// object is always switched off.
class DisableIfReleaseBuild final : public Platform::Behaviour {
public:
    void Awake() override;

private:
    bool _isRelese = true;
};

} // namespace Quorvane
