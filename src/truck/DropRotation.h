#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

// Keeps its object's world rotation level and unturned whatever its parent does.
class DropRotation final : public Platform::Behaviour {
protected:
    void FixedUpdate() override;
};

} // namespace Quorvane
