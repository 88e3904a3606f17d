// The progress file as the next start reads it: any content gives a level in range, and what the
// start leaves behind reads back the same.
#include "FuzzWorld.h"
#include "core/UserDataService.h"

#include <cstdlib>
#include <fstream>

using Quorvane::Services::UserDataService;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzzing::FuzzWorld& world = Fuzzing::FuzzWorld::Get();
    std::filesystem::remove(world.Data() / UserDataService::CorruptFileName);
    std::ofstream(world.Data() / UserDataService::FileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    int level = 0;
    bool haptics = false;
    {
        UserDataService first;
        level = first.CurrentLevel();
        haptics = first.HapticEnabled();
        if (level < 0 || level > UserDataService::MaxCurrentLevel) {
            std::abort();
        }
    }
    UserDataService second;
    if (second.CurrentLevel() != level || second.HapticEnabled() != haptics) {
        std::abort(); // the first start left a file that reads differently
    }
    return 0;
}
