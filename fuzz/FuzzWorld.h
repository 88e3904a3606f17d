#pragma once

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Fuzzing {

// What every fuzz target stands on: one engine for the process, the game's components registered,
// a private copy of the shipped assets (so that a fuzzed file can replace one of them and still
// reach the templates and materials it names) and a private data folder. The log goes nowhere: a
// loader's messages are what it should produce, not findings.
class FuzzWorld {
public:
    // With its engine; the bake makes engines of its own and takes the world without one.
    static FuzzWorld& Get();
    static FuzzWorld& GetWithoutEngine();

    const std::filesystem::path& Assets() const { return _assets; }
    const std::filesystem::path& Data() const { return _data; }
    // Writes the input as `file` under the assets copy.
    void WriteAsset(std::string_view file, const std::uint8_t* data, std::size_t size) const;
    // A fresh database over the assets copy: nothing cached from an earlier input.
    std::unique_ptr<Platform::AssetDatabase> Database() const;

    ~FuzzWorld();

private:
    explicit FuzzWorld(bool withEngine);

    std::filesystem::path _root;
    std::filesystem::path _assets;
    std::filesystem::path _data;
    Platform::ManualClock _clock;
    std::unique_ptr<Platform::Engine> _engine;
};

} // namespace Fuzzing
