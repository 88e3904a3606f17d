/*
 * Gives scratch directories names built from the process id and an atomic counter, so parallel
 * test processes and threads get separate ones.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("quorvane-sdk-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a killed run may have left files under this name.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // Without the error code a failed removal would throw, and a throwing destructor ends the
        // process.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy's destructor would delete the folder under the original.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace Testing
