#pragma once

#include "platform/core/Behaviour.h"

namespace Quorvane {

// Keeps editor-only objects out of the game (or, reverted, game-only objects out of the editor).
// The game never runs inside an editor.
class EnableIfEditor final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;
    void Awake() override;

    void SetRevert(bool revert) { _revert = revert; }

private:
    bool _revert = false;
};

} // namespace Quorvane
