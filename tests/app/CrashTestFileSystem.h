#pragma once

#include "platform/sdk/FileSystem.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Testing {

// A crash-testing layer under the data folder's writers. While installed it passes every call on
// to the real system and records each create, write, truncate, sync, rename and unlink in one
// folder. Afterwards it rebuilds that folder as a power cut at any recorded point could have left
// it, under a file system that keeps only what was synced:
// - DropUnsynced: names as of the last folder sync, contents as of each file's last sync;
// - TearWrite: everything up to the point reached the disk, the point's own write only its first
//   `tornBytes` bytes;
// - RenameBeforeData: every name change reached the disk, but no unsynced data (the rename was
//   written ahead of the data it names).
class CrashTestFileSystem final : public Platform::FileSystem {
public:
    enum class Image { DropUnsynced, TearWrite, RenameBeforeData };
    struct CrashPoint {
        std::size_t operations; // how many recorded operations were issued, the torn one included
        Image image;
        std::size_t tornBytes; // TearWrite only
        std::string Describe() const;
    };
    using Folder = std::map<std::string, std::string>; // file name -> content

    // Takes the folder as it is now as the synced starting state and installs the layer.
    explicit CrashTestFileSystem(std::filesystem::path folder);
    ~CrashTestFileSystem() override;
    CrashTestFileSystem(const CrashTestFileSystem&) = delete;
    CrashTestFileSystem& operator=(const CrashTestFileSystem&) = delete;

    // Puts the real system back; the recording stays.
    void Uninstall();
    // "write user_context.tmp 40 bytes", one line per recorded operation.
    std::vector<std::string> Log() const;
    // Every crash point of the recording: each image after each operation, and each byte boundary
    // of every write.
    std::vector<CrashPoint> Points() const;
    Folder After(const CrashPoint& point) const;

    static Folder Read(const std::filesystem::path& folder);
    // Replaces the folder's files by `files`.
    static void Write(const std::filesystem::path& folder, const Folder& files);

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Write(int descriptor, const void* data, std::size_t size) override;
    ssize_t ReadAt(int descriptor, void* data, std::size_t size, off_t offset) override;
    int Stat(int descriptor, struct stat& status) override;
    int Truncate(int descriptor, off_t size) override;
    int Sync(int descriptor) override;
    int Close(int descriptor) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;

private:
    enum class Kind { Create, Write, Truncate, SyncFile, SyncFolder, Rename, Unlink };
    struct Operation {
        Kind kind;
        std::string name; // Create, Rename (from), Unlink
        std::string to;   // Rename
        std::size_t file = 0;
        std::size_t offset = 0; // Write: where; Truncate: the new size
        std::string data;       // Write
    };
    struct Content {
        std::string live;
        std::string synced;
    };
    // Files by number, and the names as the program sees them and as the disk has them.
    struct State {
        std::vector<Content> files;
        std::map<std::string, std::size_t> liveNames;
        std::map<std::string, std::size_t> syncedNames;
        void Apply(const Operation& operation);
    };
    struct OpenFile {
        std::size_t file;
        bool folder;
        bool append;
        std::size_t position;
    };

    // The name inside the folder, or empty for a path elsewhere (not recorded).
    std::string NameOf(const char* path) const;
    void Record(Operation operation);
    State Replay(std::size_t operations, std::size_t tornBytes) const;

    std::filesystem::path _folder;
    State _start;
    State _now;
    std::vector<Operation> _operations;
    std::map<int, OpenFile> _open;
    bool _installed = true;
};

} // namespace Testing
