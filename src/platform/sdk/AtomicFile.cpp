#include "platform/sdk/AtomicFile.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string Describe(const std::filesystem::path& path, std::string_view step, int errorNumber) {
    return "cannot write '" + path.string() + "' (" + std::string(step) + "): " + std::strerror(errorNumber);
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing for readers.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text, std::string& error) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = path.parent_path();
    // Hidden, and unique per process and call, so two writers never share a temporary.
    const std::string temporaryName =
        fmt::format(".{}.tmp-{}-{}", path.filename().string(), ::getpid(), counter.fetch_add(1));
    const std::filesystem::path temporary = folder / temporaryName;

    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = Describe(path, "creating the temporary file", errno);
        return false;
    }
    const char* failedStep = nullptr;
    if (!WriteAll(descriptor, text)) {
        failedStep = "writing";
    } else if (::fsync(descriptor) != 0) {
        failedStep = "flushing to disk";
    }
    int failure = failedStep != nullptr ? errno : 0;
    if (::close(descriptor) != 0 && failedStep == nullptr) {
        failedStep = "closing";
        failure = errno;
    }
    if (failedStep == nullptr && std::rename(temporary.c_str(), path.c_str()) != 0) {
        failedStep = "replacing the file";
        failure = errno;
    }
    if (failedStep != nullptr) {
        ::unlink(temporary.c_str());
        error = Describe(path, failedStep, failure);
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error) {
    std::error_code code;
    if (!std::filesystem::exists(path, code)) {
        error = "cannot read '" + path.string() + "': " + (code ? code.message() : "it does not exist");
        return std::nullopt;
    }
    if (std::filesystem::is_directory(path, code)) {
        error = "cannot read '" + path.string() + "': it is a folder";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read '" + path.string() + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        error = "cannot read '" + path.string() + "': read error";
        return std::nullopt;
    }
    return std::move(content).str();
}

} // namespace Platform
