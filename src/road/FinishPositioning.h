#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Quorvane {

class RoadPathController;

// Keeps the level's finish on the end of the road path, facing along it, every frame; the bake
// places it once the same way, so the saved level already has it there.
class FinishPositioning final : public Platform::Behaviour {
public:
    void Fields(Platform::FieldVisitor& v) override;

    // Moves this object to the path's finish; does nothing without a path.
    void Place();

    RoadPathController* PathController() const { return _pathController.Get(); }
    void SetPathController(RoadPathController* pathController) { _pathController = pathController; }

protected:
    void Update() override { Place(); }

private:
    Platform::Ref<RoadPathController> _pathController;
};

} // namespace Quorvane
