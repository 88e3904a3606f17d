/*
 * Replaces files whole, appends single lines and reads text files, turning failures into messages.
 * Write and AppendLine share one write loop and reach the disk through FileSystem::Current(),
 * whose calls must return and set errno as their POSIX namesakes do; ReadTextFile and
 * RemoveStaleTemporaries use the system and the standard library directly. The temporary names
 * Write makes are the ones RemoveStaleTemporaries parses, so the two must change together.
 */
#include "platform/sdk/AtomicFile.h"

#include "platform/sdk/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

std::string Describe(const std::filesystem::path& path, std::string_view step, int errorNumber) {
    return "cannot write '" + path.string() + "' (" + std::string(step) + "): " + std::strerror(errorNumber);
}

bool WriteAll(FileSystem& files, int descriptor, std::string_view text) {
    while (!text.empty()) {
        // One call may take only part of the text. The loop drops what was written and goes on
        // with the rest, and an interrupted call is simply repeated. On false, errno still holds
        // the cause for the caller.
        const ssize_t written = files.Write(descriptor, text.data(), text.size());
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
void SyncFolder(FileSystem& files, const std::filesystem::path& folder) {
    const int descriptor =
        files.Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (descriptor >= 0) {
        files.Sync(descriptor);
        files.Close(descriptor);
    }
}

std::string TemporaryPrefix(const std::filesystem::path& path) {
    // For "save.json" this gives ".save.json.tmp-", to which Write adds the process id and a
    // counter, as in ".save.json.tmp-4321-0".
    return "." + path.filename().string() + ".tmp-";
}

// Where the line that `end` closes begins: `end` itself when the file ends with a newline (or is
// empty), so anything before `end` is a line the last write left unfinished. A read error counts
// as a whole file.
off_t StartOfLastLine(FileSystem& files, int descriptor, off_t end) {
    char buffer[4096];
    for (off_t at = end; at > 0;) {
        // Scans backwards one block at a time, so a long file with a short last line costs a
        // single read.
        const off_t from =
            at > static_cast<off_t>(sizeof buffer) ? at - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t got = files.ReadAt(descriptor, buffer, static_cast<std::size_t>(at - from), from);
        if (got != at - from) {
            return end;
        }
        // With "ab\ncd", `end` is 5 and the newline is found at i = 3, so 3 is returned and "cd"
        // is the unfinished part. Had the file ended in a newline, the first step would have
        // returned `end`.
        for (off_t i = at - from; i > 0; --i) {
            if (buffer[i - 1] == '\n') {
                return from + i;
            }
        }
        at = from;
    }
    // No newline anywhere: the whole file is one unfinished line, or it is empty and 0 equals
    // `end`.
    return 0;
}

bool ProcessIsRunning(long id) {
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text, std::string& error) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = path.parent_path();
    // Hidden, and unique per process and call, so two writers never share a temporary.
    const std::string temporaryName =
        fmt::format("{}{}-{}", TemporaryPrefix(path), ::getpid(), counter.fetch_add(1));
    // It must sit in the target's own folder, because a rename cannot cross file systems.
    const std::filesystem::path temporary = folder / temporaryName;

    FileSystem& files = FileSystem::Current();
    // O_EXCL fails on an existing name instead of writing into another writer's file.
    const int descriptor = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = Describe(path, "creating the temporary file", errno);
        return false;
    }
    const char* failedStep = nullptr;
    if (!WriteAll(files, descriptor, text)) {
        failedStep = "writing";
    } else if (files.Sync(descriptor) != 0) {
        failedStep = "flushing to disk";
    }
    // Saved now, since Close and Unlink below may overwrite errno.
    int failure = failedStep != nullptr ? errno : 0;
    if (files.Close(descriptor) != 0 && failedStep == nullptr) {
        failedStep = "closing";
        failure = errno;
    }
    // Renaming comes only after the flush and the close have succeeded; done earlier, a crash
    // could leave the target's name on incomplete data.
    if (failedStep == nullptr && files.Rename(temporary.c_str(), path.c_str()) != 0) {
        failedStep = "replacing the file";
        failure = errno;
    }
    if (failedStep != nullptr) {
        files.Unlink(temporary.c_str());
        error = Describe(path, failedStep, failure);
        return false;
    }
    SyncFolder(files, folder);
    return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code code;
    // Collected first and deleted after the scan, because it is unspecified whether a directory
    // iterator notices removals made while it runs.
    std::vector<std::filesystem::path> stale;
    for (auto it = std::filesystem::directory_iterator(folder, code);
         !code && it != std::filesystem::directory_iterator(); it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        long writer = 0;
        const char* digits = name.data() + prefix.size();
        const auto [end, parsed] = std::from_chars(digits, name.data() + name.size(), writer);
        // The id must be a positive number followed by '-': "4321-0" passes, "-0", "4321" and a
        // number too large for long do not. Reading *end is valid even at the end of the name,
        // where the string keeps its terminator.
        if (parsed != std::errc() || end == digits || *end != '-' || writer <= 0) {
            continue; // not a name this writer makes
        }
        // This process writes `path` only after the clean-up, so its own id is a reused one.
        if (writer == static_cast<long>(::getpid()) || !ProcessIsRunning(writer)) {
            stale.push_back(it->path());
        }
    }
    int removed = 0;
    for (const std::filesystem::path& temporary : stale) {
        removed += std::filesystem::remove(temporary, code) ? 1 : 0;
    }
    return removed;
}

bool AppendLine(const std::filesystem::path& path, std::string_view line, std::string& error,
                bool* repaired) {
    if (repaired != nullptr) {
        *repaired = false;
    }
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    // Non-blocking: a FIFO in the file's place must not stall the caller.
    FileSystem& files = FileSystem::Current();
    // Reading is needed to look for an unfinished line, and O_APPEND puts the write at the new end
    // after a cut.
    const int descriptor =
        files.Open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return fail(std::strerror(errno));
    }
    struct stat status {};
    if (files.Stat(descriptor, status) != 0 || !S_ISREG(status.st_mode)) {
        files.Close(descriptor);
        return fail("it is not a regular file");
    }
    // The length to return to if the append fails. It stays correct only while nobody else appends
    // to the file during this call.
    off_t end = status.st_size;
    std::string text;
    text.reserve(line.size() + 2);
    if (const off_t lineStart = StartOfLastLine(files, descriptor, end); lineStart < end) {
        // A crash cut the last append short: that fragment is no event, so it goes, and the file
        // holds whole lines again. Should cutting fail, the fragment is at least closed off.
        if (files.Truncate(descriptor, lineStart) == 0) {
            end = lineStart;
        } else {
            text += '\n';
        }
        if (repaired != nullptr) {
            *repaired = true;
        }
    }
    text.append(line);
    text += '\n';
    std::string problem;
    if (!WriteAll(files, descriptor, text)) {
        // The message is built before Truncate, which may change errno.
        problem = std::strerror(errno);
        if (files.Truncate(descriptor, end) != 0) {
            problem +=
                fmt::format(" (and cutting the partial line back off failed: {})", std::strerror(errno));
        }
    }
    if (files.Close(descriptor) != 0 && problem.empty()) {
        problem = std::strerror(errno);
    }
    return problem.empty() || fail(std::move(problem));
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error,
                                        ReadFailure* failure, std::size_t maxBytes) {
    const auto fail = [&](ReadFailure kind, std::string_view why) {
        error = "cannot read '" + path.string() + "': " + std::string(why);
        if (failure != nullptr) {
            *failure = kind;
        }
        return std::nullopt;
    };
    if (failure != nullptr) {
        *failure = ReadFailure::None;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Copied before building the message, which may itself change errno.
        const int cause = errno;
        return cause == ENOENT ? fail(ReadFailure::Missing, "it does not exist")
                               : fail(ReadFailure::Unreadable, std::strerror(cause));
    }
    if (S_ISDIR(status.st_mode)) {
        return fail(ReadFailure::NotAFile, "it is a folder");
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(ReadFailure::NotAFile,
                    S_ISFIFO(status.st_mode) ? "it is a FIFO, not a file" : "it is not a regular file");
    }
    // Non-blocking in case a FIFO took the file's place since the check.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return fail(ReadFailure::Unreadable, std::strerror(errno));
    }
    // Checks the file actually opened, and refreshes `status` so the size test below is about that
    // same file.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail(ReadFailure::NotAFile, "it is not a regular file");
    }
    // A file of exactly `maxBytes` bytes passes.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        ::close(descriptor);
        return fail(ReadFailure::TooLarge,
                    fmt::format("it is {} bytes, more than the {} it may have", status.st_size, maxBytes));
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            content.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            // Zero bytes marks the end of the file; the loop relies on this and not on st_size, so
            // a short read loses nothing.
            break;
        } else if (errno != EINTR) {
            const int cause = errno;
            ::close(descriptor);
            return fail(ReadFailure::Unreadable, std::strerror(cause));
        }
    }
    ::close(descriptor);
    return content;
}

} // namespace Platform
