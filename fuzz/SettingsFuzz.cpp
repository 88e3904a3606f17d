// The designer's settings asset (settings.json) as the game's start reads it.
#include "FuzzWorld.h"
#include "core/SettingsInstaller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzzing::FuzzWorld& world = Fuzzing::FuzzWorld::Get();
    world.WriteAsset("fuzz/settings.json", data, size);
    Quorvane::SettingsInstaller settings;
    std::string error;
    world.Database()->LoadRecord("fuzz/settings.json", settings, error);
    return 0;
}
