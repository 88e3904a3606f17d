/*
 * Builds a temporary folder holding a copy of the assets and a data folder, and points the
 * process-wide data path at it. Targets overwrite a file in the copy through WriteAsset, then read
 * it back through a new Database. Both accessors build on the same root path and the constructor
 * clears that path, so a process must keep to one of them.
 */
#include "FuzzWorld.h"

#include "app/ComponentTable.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/sdk/PersistentDataPath.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzzing {

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld world(true);
    return world;
}

FuzzWorld& FuzzWorld::GetWithoutEngine() {
    static FuzzWorld world(false);
    return world;
}

// The engine is made here, inside the constructor, so that the process-wide tables it starts are
// destroyed after it at exit.
FuzzWorld::FuzzWorld(bool withEngine) {
    // The process id keeps fuzzers running side by side out of each other's files.
    _root = std::filesystem::temp_directory_path() / ("quorvane-fuzz-" + std::to_string(::getpid()));
    _assets = _root / "assets";
    _data = _root / "data";
    // Leftovers under a reused process id must go first: the copy below does not overwrite and
    // would throw on existing files.
    std::filesystem::remove_all(_root);
    // Creates `_root` on the way, which the copy needs as its parent.
    std::filesystem::create_directories(_data);
    std::filesystem::copy(QUORVANE_ASSETS_DIR, _assets, std::filesystem::copy_options::recursive);
    Platform::PersistentDataPath::SetOverride(_data);
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view, const Platform::Object*) {});
    Quorvane::ComponentTable::RegisterAll(Platform::ComponentRegistry::Global());
    if (withEngine) {
        _engine = std::make_unique<Platform::Engine>(&_clock);
    }
}

FuzzWorld::~FuzzWorld() {
    // The engine ends while its folders still exist.
    _engine.reset();
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the process.
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
}

void FuzzWorld::WriteAsset(std::string_view file, const std::uint8_t* data, std::size_t size) const {
    const std::filesystem::path path = _assets / file;
    std::filesystem::create_directories(path.parent_path());
    // Truncation leaves no tail of a longer earlier input. The temporary stream closes at the end
    // of the statement, so the file is complete before a loader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::unique_ptr<Platform::AssetDatabase> FuzzWorld::Database() const {
    return std::make_unique<Platform::AssetDatabase>(_assets);
}

} // namespace Fuzzing
