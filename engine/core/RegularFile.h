// Opening, reading and replacing files whose paths come from outside: the player's
// data folder, or a path typed on the command line.
//
// Whatever stands at such a path may not be a plain file: a named pipe (an open for
// reading waits for a writer for ever), a device (/dev/zero reads without end, a
// rename over /dev/full replaces the device node when run as root), a folder, a socket,
// or a symbolic link to any of these. The functions here never block on what they find
// and never replace anything but a regular file:
//
//  - Opening adds O_NONBLOCK, O_NOCTTY and O_CLOEXEC, then asks fstat of the open file
//    what it is (not stat of the path before the open, which a swap in between would
//    fool). Anything but a regular file is closed again and refused; O_NONBLOCK is
//    cleared on a regular file, whose reads and writes never wait anyway.
//  - Reading takes a size limit and refuses a larger file, or one that grows past the
//    limit while it is read.
//  - A writer that replaces a file whole (a temporary beside it, renamed over it) first
//    asks ResolveOutputPath: the folder must exist, and what stands at the path must be
//    a regular file or nothing. A symbolic link to a regular file is followed: the file
//    it points to is replaced and the link stays.
//
// The problems are short phrases for a log line or a message ("is a named pipe, not a
// regular file", "cannot be created: folder /x does not exist"); callers put the path
// in front.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// An open file descriptor, closed when the handle is destroyed or reset.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { Reset(); }
    FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    /// Closes the file; returns false (errno set) when close reported an error.
    bool Reset();
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

/// What OpenRegularFile found.
struct OpenedFile {
    FileHandle file;         // open when `problem` is empty
    bool missing = false;    // nothing at the path (and O_CREAT was not asked for)
    std::string problem;     // why the file was refused; empty on success
    std::uint64_t size = 0;  // its size when opened
};

/// No size limit for OpenRegularFile (a file that is appended to, never read whole).
inline constexpr std::uint64_t kAnySize = UINT64_MAX;

/// Opens `path` with `flags` (O_RDONLY, O_RDWR | O_APPEND | O_CREAT, ...; `mode` for a
/// file O_CREAT makes, less the umask) as described above. A regular file larger than
/// `maxBytes` is refused too. Never blocks, never throws.
OpenedFile OpenRegularFile(const std::string& path, int flags, std::uint64_t maxBytes, mode_t mode = 0600);

/// What ReadRegularFile found.
struct FileText {
    std::string bytes;
    bool missing = false;  // nothing at the path: not a problem in itself
    std::string problem;   // empty when `bytes` is the whole file (or it is missing)
};

/// The whole content of the regular file at `path`, at most `maxBytes` long.
FileText ReadRegularFile(const std::string& path, std::uint64_t maxBytes);

/// Where a writer that replaces `path` whole writes (see above).
struct OutputTarget {
    std::string path;     // `path`, or the regular file a link at `path` points to
    std::string problem;  // empty when it may be written
};
OutputTarget ResolveOutputPath(const std::string& path);

/// A new file beside `target` (".<name>.tmp-XXXXXX" in its folder), created exclusively
/// with `mode` less the umask, for a writer that renames it over `target` when done.
struct TempFile {
    FileHandle file;
    std::string path;
    std::string problem;  // errno text; empty on success
};
TempFile CreateTempBeside(const std::string& target, mode_t mode);

/// Writes every byte to `fd`, retrying after signals. False with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);

/// "a folder", "a named pipe", "a character device", ... for a stat mode.
std::string DescribeFileType(mode_t mode);

}  // namespace eng
