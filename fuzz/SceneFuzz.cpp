// A scene or template file through the loader: built into a scratch scene, references resolved,
// checked and thrown away. Any content gives an error or a valid load, and leaves no object behind.
#include "FuzzWorld.h"
#include "platform/core/Engine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzzing::FuzzWorld& world = Fuzzing::FuzzWorld::Get();
    world.WriteAsset("scenes/Fuzz.json", data, size);
    std::unique_ptr<Platform::AssetDatabase> assets = world.Database();
    const std::size_t before = Platform::Engine::Current().ObjectCount();
    std::string error;
    assets->ValidateFile("scenes/Fuzz.json", error);
    assets.reset();
    if (Platform::Engine::Current().ObjectCount() != before) {
        std::abort();
    }
    return 0;
}
