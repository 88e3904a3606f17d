#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Whole-file replacement that a crash cannot tear: the text goes to a temporary file in the
// target's folder, is flushed to disk, and the temporary is renamed over the target. Readers see
// the old content or the new one, never a part.
class AtomicFile {
public:
    // False with a message naming the file when any step fails; the target is then unchanged and
    // no temporary file is left behind.
    static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error);
    // Deletes the temporaries of `path` that a writer killed part way left behind. Those of another
    // process that is still running are kept: it may be about to rename one. Call it before this
    // process writes `path` (its own id on a temporary is then a reused one). Returns how many went.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);
};

// Appends `line` and a newline, whole or not at all: a write cut short (a full disk) is cut back
// off, so the next line never glues onto a fragment. A file left ending inside a line (a crash
// tore the last append, or a cut-back itself failed) loses that unfinished line first, so the file
// holds whole lines only (should that cut fail too, the fragment is closed with a newline), and
// `repaired` says so. False with the
// cause (without the path) when the line could not be added; a FIFO or folder in the file's place is
// refused without blocking.
bool AppendLine(const std::filesystem::path& path, std::string_view line, std::string& error,
                bool* repaired = nullptr);

// Why ReadTextFile gave nothing.
enum class ReadFailure {
    None,
    Missing,    // nothing at the path
    NotAFile,   // a folder, a FIFO, a device: never opened, so a FIFO cannot block the caller
    Unreadable, // there, but opening or reading it failed (permissions, I/O error)
    TooLarge,   // longer than the caller's limit: never read
};

// The whole file, or nothing and a message naming the file ("... does not exist" when missing). A
// file longer than `maxBytes` is refused before anything is read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error,
                                        ReadFailure* failure = nullptr,
                                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

} // namespace Platform
