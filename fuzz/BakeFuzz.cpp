// An authoring file through the bake: built, its road assembled from chunks, its contents placed
// and the level scene written. Any content gives an error or a baked scene.
#include "FuzzWorld.h"
#include "app/BakeCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzzing::FuzzWorld& world = Fuzzing::FuzzWorld::GetWithoutEngine();
    world.WriteAsset("authoring/Fuzz.json", data, size);
    Quorvane::BakeCommand(world.Assets().string(), {"authoring/Fuzz.json"}).Run();
    return 0;
}
