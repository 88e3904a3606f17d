/*
 * Forwards file calls to the operating system and logs the changes and syncs that succeed in one
 * folder, then works out what a power cut could have left there. Record puts an operation through
 * State::Apply to keep _now current and appends it to _operations, while _start stays as the
 * folder was at construction. Points lists the crash points of that log, and After rebuilds one by
 * replaying the log onto a copy of _start and picking live or synced names and contents. A test
 * therefore builds the object, runs the code that writes, and then asks for Points and After.
 */
#include "app/CrashTestFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace Testing {

namespace {
// Passed to Replay as tornBytes when no write is cut short; a real cut is never this long.
constexpr std::size_t Whole = std::numeric_limits<std::size_t>::max();
} // namespace

// TearWrite counts the torn operation itself: with operations 3 and tornBytes 5, the first two are
// complete and the third stops after 5 bytes.
std::string CrashTestFileSystem::CrashPoint::Describe() const {
    switch (image) {
    case Image::DropUnsynced:
        return fmt::format("after {} operations, unsynced data and names dropped", operations);
    case Image::TearWrite:
        return fmt::format("operation {} torn after {} bytes", operations, tornBytes);
    case Image::RenameBeforeData:
        return fmt::format("after {} operations, the rename on disk before the data", operations);
    }
    return "?";
}

CrashTestFileSystem::CrashTestFileSystem(std::filesystem::path folder) : _folder(std::move(folder)) {
    // Read through _folder because the parameter has been moved from. Files are numbered in name
    // order, and live equals synced because what is there beforehand counts as already on disk.
    for (const auto& [name, content] : Read(_folder)) {
        _start.liveNames[name] = _start.files.size();
        _start.files.push_back(Content{content, content});
    }
    _start.syncedNames = _start.liveNames;
    _now = _start;
    Platform::FileSystem::Install(this);
}

CrashTestFileSystem::~CrashTestFileSystem() {
    Uninstall();
}

// Does nothing the second time, so the destructor can follow an explicit call without removing a
// layer installed in between.
void CrashTestFileSystem::Uninstall() {
    if (_installed) {
        Platform::FileSystem::Install(nullptr);
        _installed = false;
    }
}

CrashTestFileSystem::Folder CrashTestFileSystem::Read(const std::filesystem::path& folder) {
    Folder files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // A Folder maps plain file names to bytes and could not represent a subfolder, so one is
        // refused instead of being skipped.
        if (!entry.is_regular_file()) {
            throw std::logic_error("the crash test handles plain files only: " + entry.path().string());
        }
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        files[entry.path().filename().string()] = content.str();
    }
    return files;
}

// Goes to the disk through streams, so nothing here is recorded and _now does not learn of it. The
// folder must exist; whatever it holds is removed first, subfolders included.
void CrashTestFileSystem::Write(const std::filesystem::path& folder, const Folder& files) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    for (const auto& [name, content] : files) {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
}

// The parent is compared as a path, without resolving links or relative parts, so callers must
// spell the folder as the constructor got it. With _folder "/tmp/t", "/tmp/t/a.bin" gives "a.bin"
// and "/tmp/t/sub/a.bin" gives an empty string.
std::string CrashTestFileSystem::NameOf(const char* path) const {
    const std::filesystem::path full(path);
    return full.parent_path() == _folder ? full.filename().string() : std::string();
}

// _now is updated before the move empties the operation. Open and Write rely on it for file
// numbers and append offsets.
void CrashTestFileSystem::Record(Operation operation) {
    _now.Apply(operation);
    _operations.push_back(std::move(operation));
}

int CrashTestFileSystem::Open(const char* path, int flags, mode_t mode) {
    // Taken from _now rather than from the disk, where O_CREAT makes the file during the open
    // itself.
    const bool existed = _now.liveNames.contains(NameOf(path));
    const int descriptor = ::open(path, flags, mode);
    if (descriptor < 0) {
        return descriptor;
    }
    const bool folder = (flags & O_DIRECTORY) != 0;
    if (folder ? std::filesystem::path(path) != _folder : NameOf(path).empty()) {
        return descriptor; // outside the folder under test
    }
    // The new file's number is the current count: with files 0 and 1 present it becomes 2. This
    // must come before the lookup below, where at() throws for an unknown name.
    if (!folder && !existed) {
        Record(Operation{Kind::Create, NameOf(path), {}, _now.files.size(), 0, {}});
    }
    // A folder has no file number; the 0 is a filler that SyncFolder does not read.
    const std::size_t file = folder ? 0 : _now.liveNames.at(NameOf(path));
    if (!folder && (flags & O_TRUNC) != 0) {
        Record(Operation{Kind::Truncate, {}, {}, file, 0, {}});
    }
    _open[descriptor] = OpenFile{file, folder, (flags & O_APPEND) != 0, 0};
    return descriptor;
}

ssize_t CrashTestFileSystem::Write(int descriptor, const void* data, std::size_t size) {
    const ssize_t written = ::write(descriptor, data, size);
    // A short write is recorded with the bytes that got through, not the size asked for; a failed
    // or empty one leaves no record.
    if (auto it = _open.find(descriptor); written > 0 && it != _open.end()) {
        OpenFile& open = it->second;
        // write() does not report where it wrote, so the offset is worked out here. Appending 4
        // bytes to a 10-byte file records offset 10 and leaves position at 14.
        const std::size_t offset = open.append ? _now.files[open.file].live.size() : open.position;
        Record(Operation{Kind::Write,
                         {},
                         {},
                         open.file,
                         offset,
                         std::string(static_cast<const char*>(data), static_cast<std::size_t>(written))});
        open.position = offset + static_cast<std::size_t>(written);
    }
    return written;
}

ssize_t CrashTestFileSystem::ReadAt(int descriptor, void* data, std::size_t size, off_t offset) {
    return ::pread(descriptor, data, size, offset);
}

int CrashTestFileSystem::Stat(int descriptor, struct stat& status) {
    return ::fstat(descriptor, &status);
}

int CrashTestFileSystem::Truncate(int descriptor, off_t size) {
    const int result = ::ftruncate(descriptor, size);
    // position stays where it is, as the system's own offset does under ftruncate. A later write
    // past the new end is zero-filled by Apply.
    if (auto it = _open.find(descriptor); result == 0 && it != _open.end()) {
        Record(Operation{Kind::Truncate, {}, {}, it->second.file, static_cast<std::size_t>(size), {}});
    }
    return result;
}

int CrashTestFileSystem::Sync(int descriptor) {
    const int result = ::fsync(descriptor);
    // A failed fsync records nothing, so the synced content stays at the last sync that succeeded.
    if (auto it = _open.find(descriptor); result == 0 && it != _open.end()) {
        Record(
            Operation{it->second.folder ? Kind::SyncFolder : Kind::SyncFile, {}, {}, it->second.file, 0, {}});
    }
    return result;
}

int CrashTestFileSystem::Close(int descriptor) {
    // Forgotten before the real close, since the system may give the same number to the next open,
    // even one outside the folder.
    _open.erase(descriptor);
    return ::close(descriptor);
}

int CrashTestFileSystem::Rename(const char* from, const char* to) {
    const int result = std::rename(from, to);
    if (result == 0 && !NameOf(from).empty() && !NameOf(to).empty()) {
        Record(Operation{Kind::Rename, NameOf(from), NameOf(to), 0, 0, {}});
    }
    return result;
}

int CrashTestFileSystem::Unlink(const char* path) {
    const int result = ::unlink(path);
    if (result == 0 && !NameOf(path).empty()) {
        Record(Operation{Kind::Unlink, NameOf(path), {}, 0, 0, {}});
    }
    return result;
}

// Used by both Record and Replay, so they follow the same rules. files never shrinks: a file that
// was unlinked or renamed over may still be named in syncedNames until the next SyncFolder.
void CrashTestFileSystem::State::Apply(const Operation& operation) {
    switch (operation.kind) {
    case Kind::Create:
        files.resize(std::max(files.size(), operation.file + 1));
        liveNames[operation.name] = operation.file;
        break;
    case Kind::Write: {
        std::string& live = files[operation.file].live;
        // Grown first because replace() throws for an offset past the end. Writing 2 bytes at
        // offset 6 of a 3-byte file makes it 8 bytes long, with zeros at 3 to 5.
        if (live.size() < operation.offset + operation.data.size()) {
            live.resize(operation.offset + operation.data.size(), '\0');
        }
        live.replace(operation.offset, operation.data.size(), operation.data);
        break;
    }
    case Kind::Truncate:
        files[operation.file].live.resize(operation.offset, '\0');
        break;
    case Kind::SyncFile:
        files[operation.file].synced = files[operation.file].live;
        break;
    case Kind::SyncFolder:
        syncedNames = liveNames;
        break;
    case Kind::Rename:
        liveNames[operation.to] = liveNames.at(operation.name);
        liveNames.erase(operation.name);
        break;
    case Kind::Unlink:
        liveNames.erase(operation.name);
        break;
    }
}

// operations must not exceed the log's length. Any tornBytes but Whole cuts the data of the last
// operation replayed, which Points makes sure is a write.
CrashTestFileSystem::State CrashTestFileSystem::Replay(std::size_t operations, std::size_t tornBytes) const {
    State state = _start;
    for (std::size_t i = 0; i < operations; ++i) {
        if (i + 1 == operations && tornBytes != Whole) {
            Operation torn = _operations[i];
            torn.data.resize(tornBytes);
            state.Apply(torn);
        } else {
            state.Apply(_operations[i]);
        }
    }
    return state;
}

// Contents are logged by file number, as in "write file 2 at 0: 40 bytes". Starting files are
// numbered first, then new ones in order of creation.
std::vector<std::string> CrashTestFileSystem::Log() const {
    std::vector<std::string> lines;
    for (const Operation& operation : _operations) {
        switch (operation.kind) {
        case Kind::Create:
            lines.push_back("create " + operation.name);
            break;
        case Kind::Write:
            lines.push_back(fmt::format("write file {} at {}: {} bytes", operation.file, operation.offset,
                                        operation.data.size()));
            break;
        case Kind::Truncate:
            lines.push_back(fmt::format("truncate file {} to {}", operation.file, operation.offset));
            break;
        case Kind::SyncFile:
            lines.push_back(fmt::format("sync file {}", operation.file));
            break;
        case Kind::SyncFolder:
            lines.push_back("sync folder");
            break;
        case Kind::Rename:
            lines.push_back("rename " + operation.name + " to " + operation.to);
            break;
        case Kind::Unlink:
            lines.push_back("unlink " + operation.name);
            break;
        }
    }
    return lines;
}

std::vector<CrashTestFileSystem::CrashPoint> CrashTestFileSystem::Points() const {
    std::vector<CrashPoint> points;
    // The bound is inclusive, so the untouched folder and the finished run are both covered. A
    // create, a 3-byte write and a sync give four DropUnsynced points and four TearWrite points,
    // for 0 to 3 bytes.
    for (std::size_t done = 0; done <= _operations.size(); ++done) {
        points.push_back(CrashPoint{done, Image::DropUnsynced, 0});
        if (done == 0) {
            continue;
        }
        const Operation& last = _operations[done - 1];
        if (last.kind == Kind::Rename) {
            points.push_back(CrashPoint{done, Image::RenameBeforeData, 0});
        }
        if (last.kind == Kind::Write) {
            for (std::size_t bytes = 0; bytes <= last.data.size(); ++bytes) {
                points.push_back(CrashPoint{done, Image::TearWrite, bytes});
            }
        }
    }
    return points;
}

CrashTestFileSystem::Folder CrashTestFileSystem::After(const CrashPoint& point) const {
    const State state = Replay(point.operations, point.image == Image::TearWrite ? point.tornBytes : Whole);
    // Names and contents are chosen separately. Suppose a new file is written and renamed over an
    // old one with no sync at all: DropUnsynced still has the old content under that name, while
    // RenameBeforeData has an empty file there, since nothing of the new one was synced.
    const bool liveNames = point.image != Image::DropUnsynced;
    const bool liveData = point.image == Image::TearWrite;
    Folder folder;
    for (const auto& [name, file] : liveNames ? state.liveNames : state.syncedNames) {
        folder[name] = liveData ? state.files[file].live : state.files[file].synced;
    }
    return folder;
}

} // namespace Testing
