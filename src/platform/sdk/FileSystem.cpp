/*
 * Routes file calls either to the operating system or to one installed replacement. Current picks
 * the layer anew on each call, so an Install affects the next lookup, while a reference obtained
 * earlier still points to the old layer.
 */
#include "platform/sdk/FileSystem.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// Results pass through unchanged, so callers must handle short writes, interrupted calls and errno
// themselves.
class PosixFileSystem final : public FileSystem {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t Write(int descriptor, const void* data, std::size_t size) override {
        return ::write(descriptor, data, size);
    }
    // pread leaves the descriptor's file offset where it was.
    ssize_t ReadAt(int descriptor, void* data, std::size_t size, off_t offset) override {
        return ::pread(descriptor, data, size, offset);
    }
    int Stat(int descriptor, struct stat& status) override { return ::fstat(descriptor, &status); }
    int Truncate(int descriptor, off_t size) override { return ::ftruncate(descriptor, size); }
    int Sync(int descriptor) override { return ::fsync(descriptor); }
    int Close(int descriptor) override { return ::close(descriptor); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

PosixFileSystem& Posix() {
    static PosixFileSystem posix;
    return posix;
}

// Not owned; null selects the POSIX layer.
FileSystem* installed = nullptr;

} // namespace

FileSystem& FileSystem::Current() {
    return installed != nullptr ? *installed : Posix();
}

void FileSystem::Install(FileSystem* layer) {
    installed = layer;
}

} // namespace Platform
