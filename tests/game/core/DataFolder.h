/*
 * Gives a test its own directory under the system's temporary folder and points the persistent
 * data path at it for as long as the object lives. Declare it before the services that load or
 * save, so that they find the override already set.
 */
#pragma once

#include "platform/sdk/PersistentDataPath.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Testing {

// A fresh persistent data folder for one test: the progress file goes there, not into the home.
class DataFolder {
public:
    DataFolder() {
        static std::atomic<int> counter{0};
        // The process id separates test programs running side by side, and the counter separates
        // folders within one process.
        _path = std::filesystem::temp_directory_path() /
                ("quorvane-game-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by a run that died is emptied first.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        Platform::PersistentDataPath::SetOverride(_path);
    }
    ~DataFolder() {
        Platform::PersistentDataPath::SetOverride({});
        // The overload with an error code does not throw on a failed delete, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path File(const std::string& name) const { return _path / name; }

    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk when
        // Write returns. Existing content is replaced.
        std::ofstream(File(name), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string Read(const std::string& name) const {
        std::ifstream file(File(name), std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }
    // Sorted, hidden ones included.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path _path;
};

} // namespace Testing
