// The physics settings (physics.json): layers, their collision matrix, gravity and time steps.
#include "FuzzWorld.h"
#include "platform/physics/PhysicsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzzing::FuzzWorld& world = Fuzzing::FuzzWorld::Get();
    world.WriteAsset("fuzz/physics.json", data, size);
    std::string error;
    Platform::PhysicsSettings::Load(*world.Database(), "fuzz/physics.json", error);
    return 0;
}
