#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace Platform {

// The POSIX calls through which the data folder's files are written (AtomicFile, AppendLine). The
// real system by default; a crash test puts a recording layer in its place to replay a crash at
// every write, sync and rename.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Write(int descriptor, const void* data, std::size_t size) = 0;
    virtual ssize_t ReadAt(int descriptor, void* data, std::size_t size, off_t offset) = 0;
    virtual int Stat(int descriptor, struct stat& status) = 0;
    virtual int Truncate(int descriptor, off_t size) = 0;
    virtual int Sync(int descriptor) = 0;
    virtual int Close(int descriptor) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;

    // The layer in use: the real system unless a test installed another.
    static FileSystem& Current();
    // Null puts the real system back. The caller keeps `layer` alive while it is installed.
    static void Install(FileSystem* layer);
};

} // namespace Platform
