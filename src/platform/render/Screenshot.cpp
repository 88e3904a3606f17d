/*
 * Names pictures by local time and encodes tightly packed RGBA pixels as PNG through
 * stb_image_write.
 */
#include "platform/render/Screenshot.h"

#include <fmt/format.h>
#include <stb_image_write.h>

namespace Platform {

std::string Screenshot::FileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    return fmt::format("screen {:04}-{:02}-{:02} {:02}-{:02}-{:02}.png", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

bool Screenshot::WritePng(const std::filesystem::path& path, int width, int height,
                          std::span<const std::uint8_t> rgba, std::string& error) {
    // Widening before multiplying keeps large sizes from overflowing int. A 2 x 2 image needs 16
    // bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        error = fmt::format("cannot write screenshot '{}': no {} x {} image to write", path.string(), width,
                            height);
        return false;
    }
    if (stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = fmt::format("cannot write screenshot '{}': the file could not be written", path.string());
        return false;
    }
    return true;
}

} // namespace Platform
