#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>

namespace Platform {

// PNG files of rendered frames.
class Screenshot {
public:
    // "screen yyyy-MM-dd HH-mm-ss.png" in local time: no separator that could turn it into a path.
    static std::string FileName(std::time_t when);
    // Writes RGBA rows from top to bottom; false with a message naming the file on failure.
    static bool WritePng(const std::filesystem::path& path, int width, int height,
                         std::span<const std::uint8_t> rgba, std::string& error);
};

} // namespace Platform
