/*
 * Registers three camera components under fixed names; scene files find the types by these names,
 * so changing one here breaks scenes that use it.
 */
#include "camera/CameraComponents.h"

#include "camera/CameraController.h"
#include "camera/CameraService.h"
#include "camera/StressInducer.h"
#include "platform/assets/ComponentRegistry.h"

namespace Quorvane {

void RegisterCameraComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Services::CameraService>("CameraService");
    registry.Register<CameraController>("CameraController");
    registry.Register<StressInducer>("StressInducer");
}

} // namespace Quorvane
