// A material asset (materials/*.json) through the asset kinds' loader.
#include "FuzzWorld.h"
#include "platform/render/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzzing::FuzzWorld& world = Fuzzing::FuzzWorld::Get();
    world.WriteAsset("materials/Fuzz.json", data, size);
    std::string error;
    world.Database()->LoadAsset("materials/Fuzz.json", typeid(Platform::Material), error);
    return 0;
}
